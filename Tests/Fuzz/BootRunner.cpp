// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "BootRunner.h"

extern "C" {
#include <Uefi.h>
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Library/DebugLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>
}

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "DriverLoader.h"
#include "FakeBootServices.h"
#include "HostDebugLog.h"
#include "PlatformInfoSubstitute.h"
#include "ReferenceModel.h"
#include "ScenarioBuiltInTableLib.h"
#include "ScenarioText.h"
#include "TableMemory.h"
#include "Vocabulary.h"

namespace zelk::fuzz {
namespace {

using host::FakeBootServices;
using host::Service;

// One fake for the whole process: a second one may not exist at the same time.
FakeBootServices &Fake() {
  // The static is built on the first call and lives until the process ends, so its state would
  // carry over from one boot to the next without the Reset calls in PrepareFreshBoot and RunBoot.
  static FakeBootServices fake;
  return fake;
}

// Sentinels show whether the driver wrote the caller's outputs.
constexpr UINT16 kSizeSentinel = 0xBEEF;
// Only the address matters: it is a non-null pointer that did not come from the fake's pool, so an
// unchanged *Value can be told from a written NULL or buffer.
uint8_t valueSentinel;

bool TraceMatches(const ExpectedTrace &expected, UINTN level, const std::string &text) {
  return expected.level == level && text == expected.text;
}

// Sizes are compared only when both sides wrote one. Without a write the observed size is merely
// the sentinel, which says nothing about the answer.
bool SameAnswer(const Answer &a, const Answer &b) {
  return a.status == b.status && a.sizeWritten == b.sizeWritten && (!a.sizeWritten || a.size == b.size) &&
         a.valueWritten == b.valueWritten && a.valueNull == b.valueNull && a.bytes == b.bytes;
}

// Plays one scenario against the driver and the reference model in lockstep. Each step acts on the
// driver first, then asks the model for its prediction and compares the two, so both must receive
// the same operations in the same order.
class Boot {
 public:
  explicit Boot(const Scenario &scenario) : scenario_(scenario), model_(scenario), tables_(scenario.tables) {}

  void Run() {
    // The entry comes first because it loads the driver and brings the model to the state that
    // Resident reports. A driver that did not stay resident has no interfaces to call, so the
    // operations are then skipped.
    Enter();
    if (model_.Resident()) {
      for (step_ = 0; step_ < scenario_.operations.size(); ++step_) {
        // Trace lines of the previous operation must go, since ExpectTraces compares the entire
        // log with one operation's prediction.
        host::ClearDebugMessages();
        // The operation's type selects the Perform overload, so a new alternative in the variant
        // does not compile until it has one.
        std::visit([this](const auto &op) { Perform(op); }, scenario_.operations[step_]);
        CheckInvariants();
      }
    }
    ReleaseHeldBuffers();
  }

 private:
  // Ends the process, so that a fuzzing engine records the input as a crash. The whole scenario is
  // printed first because nothing runs afterwards.
  [[noreturn]] void Fail(const std::string &what, const std::string &details = "") const {
    std::string where = step_ < scenario_.operations.size()
                            ? "op " + std::to_string(step_) + " (" + Describe(scenario_.operations[step_]) + ")"
                            : "the entry";
    std::fprintf(stderr, "\n==== PlatformDefaultsFuzzer: mismatch at %s\n%s\n%s\n---- scenario\n%s\n", where.c_str(),
                 what.c_str(), details.c_str(), Describe(scenario_).c_str());
    std::abort();
  }

  // The message is built by the caller even when the condition holds, so its expression must be
  // valid in both cases.
  void Expect(bool condition, const std::string &what) const {
    if (!condition) {
      Fail(what);
    }
  }

  void ExpectStatus(EFI_STATUS observed, EFI_STATUS expected, const char *what) const {
    if (observed != expected) {
      char text[96];
      // The casts match the %llx format whatever width EFI_STATUS has, and snprintf cuts the text
      // at 95 characters plus the terminator.
      std::snprintf(text, sizeof(text), "%s: status 0x%llx, the model says 0x%llx", what,
                    static_cast<unsigned long long>(observed), static_cast<unsigned long long>(expected));
      Fail(text);
    }
  }

  void ExpectTraces(const std::vector<ExpectedTrace> &expected) const {
    const std::vector<host::DebugMessage> &messages = host::DebugMessages();
    std::vector<std::string> texts = host::DebugTexts();
    // Comparing the counts first keeps the loop within both lists. Lines must then agree in order,
    // level and full text.
    bool same = messages.size() == expected.size();
    for (size_t i = 0; same && i < expected.size(); ++i) {
      same = TraceMatches(expected[i], messages[i].level, texts[i]);
    }
    if (!same) {
      // The observed lines are put into the expected type so that one Describe prints both lists
      // in the same form.
      std::vector<ExpectedTrace> observed;
      for (size_t i = 0; i < messages.size(); ++i) {
        observed.push_back({messages[i].level, texts[i]});
      }
      Fail("the trace lines differ", "---- expected\n" + Describe(expected) + "---- observed\n" + Describe(observed));
    }
  }

  void PrepareFreshBoot() {
    FakeBootServices &fake = Fake();
    // The fake and the log are cleared before the debug settings, platform information and
    // built-in table are set up. All of it must be in place before the image loads, because the
    // entry runs during the load.
    fake.Reset();
    host::ResetDebugLog();
    // The two switches are independent bits: print alone gives 0x02, assertions alone 0x01, both
    // 0x03.
    host::SetDebugPropertyMask(static_cast<UINT8>((scenario_.debug.printSwitch ? DEBUG_PROPERTY_DEBUG_PRINT_ENABLED : 0) |
                                                  (scenario_.debug.assertionChecks ? DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED : 0)));
    host::SetDebugLevelMask(scenario_.debug.levelMask);
    Expect(platformInfo_.Apply(scenario_.platformInfo), "the platform-information substitute could not be installed");
    SetBuiltInTableHookAnswer();
  }

  void SetBuiltInTableHookAnswer() {
    // A warning is a status that is neither success nor error.
    constexpr EFI_STATUS kWarning = 1;
    const BuiltInTablePlan &plan = scenario_.builtInTable;
    switch (plan.mode) {
      case BuiltInTableMode::None: SetBuiltInTableAnswer(EFI_NOT_FOUND, nullptr); break;
      case BuiltInTableMode::Table: SetBuiltInTableAnswer(EFI_SUCCESS, tables_.Table(plan.table)); break;
      // A table pointer comes along with the error status, so a driver that looked at the pointer
      // instead of the status would show a mismatch.
      case BuiltInTableMode::ErrorWithTable: SetBuiltInTableAnswer(EFI_NOT_FOUND, tables_.Table(plan.table)); break;
      case BuiltInTableMode::WarningWithTable: SetBuiltInTableAnswer(kWarning, tables_.Table(plan.table)); break;
    }
  }

  // At most one fault is armed per entry. The ordinal picks the call: SecondLocateFails lets the
  // first LocateProtocol call through and fails the second with the plan's status.
  void ArmEntryFault() {
    const EntryPlan &entry = scenario_.entry;
    FakeBootServices &fake = Fake();
    switch (entry.fault) {
      case EntryFault::None: break;
      case EntryFault::FirstLocateFails: fake.FailNthCall(Service::LocateProtocol, 1, entry.status); break;
      case EntryFault::SecondLocateFails: fake.FailNthCall(Service::LocateProtocol, 2, entry.status); break;
      case EntryFault::PublishEventFails: fake.FailNthCall(Service::CreateEventEx, 1, entry.status); break;
      case EntryFault::FirstInstallFails:
        fake.FailNthCall(Service::InstallMultipleProtocolInterfaces, 1, entry.status);
        break;
      case EntryFault::SecondInstallFails:
        fake.FailNthCall(Service::InstallMultipleProtocolInterfaces, 2, entry.status);
        break;
      case EntryFault::ThirdInstallFails:
        fake.FailNthCall(Service::InstallMultipleProtocolInterfaces, 3, entry.status);
        break;
    }
  }

  void Enter() {
    // An index past the last operation makes Fail report the place as "the entry".
    step_ = scenario_.operations.size();
    PrepareFreshBoot();
    FakeBootServices &fake = Fake();
    host::ClearDebugMessages();
    // Armed after the preparation and directly before the load, so that the counted calls are
    // those of the driver's entry and not of the setup.
    ArmEntryFault();
    EFI_STATUS status = host::LoadDriverImage(fake);
    // An entry may end before it reaches the chosen call, such as a third install. The unused
    // fault would otherwise strike a later operation.
    fake.ClearFaults();

    // The model has to enter before Resident or SkuId is asked, since this call decides both.
    Prediction expected = model_.Enter();
    ExpectStatus(status, expected.status, "the entry");
    ExpectTraces(expected.traces);
    if (model_.Resident()) {
      Expect(host::DriverSkuId() == model_.SkuId(),
             "the SKU read at entry is " + traces::Hex(host::DriverSkuId()) +
                 ", the model says " + traces::Hex(model_.SkuId()));
    }
    CheckInvariants();
  }

  void Perform(const RegisterOp &op) {
    PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *registration = nullptr;
    EFI_STATUS located =
        gBS->LocateProtocol(&gZelkPlatformDefaultTableRegistrationProtocolGuid, nullptr, (VOID **)&registration);
    ExpectStatus(located, EFI_SUCCESS, "locating the registration protocol");
    // Checked before the call below, so that RegisterTable runs on the loaded instance's own
    // interface.
    Expect(registration == host::DriverRegistrationInterface(),
           "the registration protocol is not the instance's own interface");
    // An operation without a table passes a null pointer, which stands for withdrawing the
    // registered one.
    EFI_STATUS status = registration->RegisterTable(registration, op.table ? tables_.Table(*op.table) : nullptr);
    Prediction expected = model_.Register(op);
    ExpectStatus(status, expected.status, "RegisterTable");
    ExpectTraces(expected.traces);
  }

  void Perform(const SignalOp &op) {
    FakeBootServices &fake = Fake();
    if (op.installFailure) {
      // The fault targets the first protocol installation made while the group is signalled. The
      // signal may cause none, which is why the faults are cleared right after it.
      fake.FailNthCall(Service::InstallMultipleProtocolInterfaces, 1, *op.installFailure);
    }
    EFI_STATUS status = fake.SignalGroup(gZelkPlatformDefaultAttributePublishEventGuid);
    fake.ClearFaults();
    Prediction expected = model_.Signal(op);
    ExpectStatus(status, expected.status, "signalling the publish group");
    ExpectTraces(expected.traces);
  }

  void Perform(const PlatformInfoOp &op) {
    // An operation without a plan applies a default-constructed PlatformInfoPlan. The model learns
    // of the change only after the substitute has accepted it.
    Expect(platformInfo_.Apply(op.plan.value_or(PlatformInfoPlan{})), "the platform-information substitute could not change");
    model_.ChangePlatformInfo(op);
  }

  // Asks as a consumer does: through the located lookup protocol once it is
  // published. Before that no consumer can find it; the request then goes
  // through the instance's embedded interface, so that early requests (which
  // the documented rules answer in the same way) are exercised too.
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *LookupInterface() const {
    PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *lookup = nullptr;
    EFI_STATUS located = gBS->LocateProtocol(&gZelkPlatformDefaultAttributeProtocolGuid, nullptr, (VOID **)&lookup);
    // Checks both directions: the protocol must be found once the model has it published, and must
    // be missing before that.
    ExpectStatus(located, model_.LookupPublished() ? EFI_SUCCESS : EFI_NOT_FOUND, "locating the lookup protocol");
    if (!model_.LookupPublished()) {
      return host::DriverLookupInterface();
    }
    Expect(lookup == host::DriverLookupInterface(),
           "the lookup protocol is not the instance's own interface");
    return lookup;
  }

  void Perform(const RequestOp &op) {
    FakeBootServices &fake = Fake();
    PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *lookup = LookupInterface();
    // Arguments in exact-size allocations of their own, as the table's are.
    std::unique_ptr<CHAR16[]> name = op.name ? HeapString(*op.name) : nullptr;
    std::unique_ptr<EFI_GUID> nameSpace =
        op.nameSpace ? std::make_unique<EFI_GUID>(NamespaceChoices()[*op.nameSpace]) : nullptr;
    // Both outputs start at their sentinels. If the operation passes a null pointer for one, the
    // local stays untouched and counts as not written.
    UINT16 size = kSizeSentinel;
    VOID *value = &valueSentinel;

    if (op.failAllocation) {
      fake.FailNthCall(Service::AllocatePool, 1, EFI_OUT_OF_RESOURCES);
    }
    // LookupInterface has already made its own LocateProtocol call by now. Had the fault been
    // armed earlier, that call would have consumed it instead of the driver's.
    if (op.locateFailure) {
      fake.FailNthCall(Service::LocateProtocol, 1, *op.locateFailure);
    }
    Answer observed;
    observed.status = lookup->GetDefaultValue(lookup, nameSpace.get(), name.get(), op.nullSize ? nullptr : &size,
                                              op.nullValue ? nullptr : &value);
    fake.ClearFaults();

    // A write is inferred from a changed value, because the driver only receives the address of
    // the local.
    observed.sizeWritten = size != kSizeSentinel;
    observed.size = size;
    observed.valueWritten = value != &valueSentinel;
    observed.valueNull = value == nullptr;
    if (observed.valueWritten && value != nullptr) {
      // Anything but a fresh pool buffer would be freed by the caller wrongly.
      Expect(fake.IsPoolBuffer(value), "*Value is not an outstanding pool buffer");
      const uint8_t *bytes = static_cast<const uint8_t *>(value);
      // Copies the pool buffer's full size rather than the reported one, so a 12-byte buffer for a
      // 10-byte value is seen as 12 bytes. The copy must precede FreePool.
      observed.bytes.assign(bytes, bytes + fake.PoolBufferSize(value));
      // A kept buffer remains outstanding across later operations, and held_ tells CheckInvariants
      // to expect it.
      if (op.keepBuffer) {
        held_.push_back(value);
      } else {
        ExpectStatus(gBS->FreePool(value), EFI_SUCCESS, "freeing the returned buffer");
      }
    }

    RequestPrediction expected = model_.Request(op);
    if (!SameAnswer(observed, expected.answer)) {
      Fail("the answers differ", "expected: " + Describe(expected.answer) + "\nobserved: " + Describe(observed));
    }
    ExpectTraces(expected.traces);
  }

  // Runs after the entry and after each operation, when the model has already taken the step.
  // Checked earlier, the presence tests below would compare the driver with the model's previous
  // state.
  void CheckInvariants() const {
    FakeBootServices &fake = Fake();
    Expect(fake.PoolFaults().empty(), "the pool saw a misuse");
    // The only outstanding buffers may be those the caller kept. One more is a leak by the driver,
    // one fewer a buffer that vanished while still held.
    Expect(fake.OutstandingPoolBuffers() == held_.size(),
           "outstanding pool buffers: " + std::to_string(fake.OutstandingPoolBuffers()) + ", held by the caller: " +
               std::to_string(held_.size()));
    // The message is evaluated even when there are no reports, so front() needs its own test for
    // an empty list.
    Expect(host::AssertionReports().empty(), "an assertion failed: " +
                                                 (host::AssertionReports().empty() ? "" : host::AssertionReports().front()));
    Expect(fake.TplFaults().empty() && fake.CurrentTpl() == TPL_APPLICATION, "the task priority level is off");
    // The exact count matters: a second handle with the protocol fails the check just as a missing
    // one does.
    Expect(fake.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid).size() == (model_.Resident() ? 1u : 0u),
           "the registration protocol's presence differs from the model's");
    Expect(fake.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).size() == (model_.LookupPublished() ? 1u : 0u),
           "the lookup protocol's presence differs from the model's");
    Expect(fake.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid) == (model_.PublishEventArmed() ? 1u : 0u),
           "the publish event's presence differs from the model's");
  }

  // Frees the kept buffers only at the end, which shows that they survived the operations in
  // between. After that the pool must be empty, also when the driver did not stay resident.
  void ReleaseHeldBuffers() {
    for (void *buffer : held_) {
      ExpectStatus(gBS->FreePool(buffer), EFI_SUCCESS, "freeing a kept buffer at the end of boot");
    }
    held_.clear();
    Expect(Fake().OutstandingPoolBuffers() == 0, "pool buffers outlive the boot");
    Expect(Fake().PoolFaults().empty(), "the pool saw a misuse");
  }

  // Held by reference, so the scenario must outlive the Boot.
  const Scenario &scenario_;
  ReferenceModel model_;
  TableMemory tables_;
  PlatformInfoSubstitute platformInfo_;
  // Buffers the simulated caller still owns; each is freed exactly once, in ReleaseHeldBuffers.
  std::vector<void *> held_;
  size_t step_ = 0;
};

}  // namespace

void RunBoot(const Scenario &scenario) {
  {
    // The inner scope destroys the Boot, with its tables and platform information substitute,
    // before the fake is reset below.
    Boot boot(scenario);
    boot.Run();
  }
  // Gives back every buffer the pool keeps for double-free detection.
  Fake().Reset();
}

}  // namespace zelk::fuzz
