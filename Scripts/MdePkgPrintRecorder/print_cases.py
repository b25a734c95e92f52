# The print cases recorded from MdePkg's BasePrintLib: every format string of
# the driver, the sample modules, the firmware test application and the debug
# library with the kinds of arguments they pass, and the conversions, flags,
# widths, precisions and buffer sizes around them.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

from dataclasses import dataclass, field
import struct

ERROR_BIT = 1 << 63


@dataclass(frozen=True)
class A:
    """A CHAR8 string argument: its bytes, a terminator follows."""
    text: object
    offset: int = 0

    def data(self):
        raw = self.text.encode('latin-1') if isinstance(self.text, str) else bytes(self.text)
        return raw + b'\0'


@dataclass(frozen=True)
class U:
    """A CHAR16 string argument: its code units, a terminator follows."""
    text: object
    offset: int = 0

    def units(self):
        if isinstance(self.text, str):
            raw = self.text.encode('utf-16-le')
            return list(struct.unpack('<%dH' % (len(raw) // 2), raw))
        return list(self.text)

    def data(self):
        return b''.join(struct.pack('<H', unit) for unit in self.units()) + b'\0\0'


@dataclass(frozen=True)
class Guid:
    """A pointer to a GUID: Data1, Data2, Data3 and the eight Data4 bytes."""
    data1: int
    data2: int
    data3: int
    data4: tuple
    offset: int = 0

    def data(self):
        return struct.pack('<IHH8B', self.data1, self.data2, self.data3, *self.data4)


@dataclass(frozen=True)
class Time:
    """A pointer to an EFI_TIME."""
    year: int
    month: int
    day: int
    hour: int
    minute: int
    second: int = 0
    offset: int = 0

    def data(self):
        return struct.pack('<HBBBBBBIhBB', self.year, self.month, self.day, self.hour, self.minute, self.second,
                           0, 0, 0, 0, 0)


NULL = None


@dataclass(frozen=True)
class Case:
    function: str            # 'AsciiSPrint' or 'UnicodeSPrint'
    format: object           # str, or None for a NULL format
    args: tuple = ()
    size: object = None      # bytes; None picks the debug library's 256 (512 for UTF-16)
    null_buffer: bool = False

    def buffer_size(self):
        if self.size is not None:
            return self.size
        return 256 if self.function == 'AsciiSPrint' else 512


def ascii_case(fmt, *args, size=None):
    return Case('AsciiSPrint', fmt, tuple(args), size)


def unicode_case(fmt, *args, size=None):
    return Case('UnicodeSPrint', fmt, tuple(args), size)


def both(fmt, *args):
    return [ascii_case(fmt, *args), unicode_case(fmt, *args)]


def error(code):
    return ERROR_BIT | code


PROTOCOL_GUID = Guid(0x452C6CF0, 0x7E80, 0x4778, (0xA9, 0xB0, 0xDD, 0x91, 0x76, 0xAD, 0x53, 0xE8))
PUBLISH_GUID = Guid(0x6272382E, 0x0E89, 0x4CFC, (0x89, 0x18, 0x18, 0x42, 0x5B, 0xF9, 0x25, 0x37))
NAMESPACE_GUID = Guid(0x3F8E2A61, 0x94C7, 0x4B1D, (0xA0, 0xE5, 0x7C, 0x2B, 0x9D, 0x4F, 0x1E, 0x36))
SMALL_GUID = Guid(0x1, 0x2, 0x3, (0, 4, 0, 0, 0, 0, 0, 5))
ZERO_GUID = Guid(0, 0, 0, (0,) * 8)

# Every status code the project prints, all of MdePkg's texts, and codes
# without a text.
STATUSES = ([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x10, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x12345678AB]
            + [error(code) for code in range(0, 40)]
            + [error(100), error(0x12345678), ERROR_BIT | (1 << 62), (1 << 64) - 1])

LONG_VALUE = 'V' * 300


def project_formats():
    """The format strings of the driver, the samples, the test application and the debug library."""
    cases = []
    for status in [0, error(2), error(9), error(14), error(20), error(25), error(3)]:
        cases += [
            ascii_case('Platform Attribute Defaults delayed protocol install %r.\n', status),
            ascii_case('Platform Attribute Defaults protocol install %r.\n', status),
            ascii_case('Creating event in group %r.\n    %g\n', status, PUBLISH_GUID),
            ascii_case('Platform Attribute Default Exit, %r.\n', status),
            ascii_case('SampleTableProvider: registration protocol: %r\n', status),
            ascii_case('SampleTableProvider: registered %d SKU tables: %r\n', 3, status),
            ascii_case('SampleTableProvider: signalled the publish group: %r\n', status),
            ascii_case('status %r, expected %r', status, error(14)),
            ascii_case('HandleProtocol: %r', status),
            ascii_case('status %r, mask 0x%lx', status, 0x80400040),
            unicode_case('ZelkDefaultsQuery: the lookup protocol is not installed (%r)\n', status),
            unicode_case('  Status: %r\n', status),
        ]
    for line in ['Platform Attribute Defaults Loading ....\n', 'Platform Attribute Default Lookup Entered.\n',
                 'Platform Attribute Default Invalid Parameter.\n',
                 'Platform Attribute Default Incompatible Version.\n', 'Checking next attribute.\n',
                 'Checking Next SKU Table\n', 'registration protocol not installed', 'lookup protocol not installed',
                 'lookup protocol not installed after the signal', 'private-copies:second-unchanged']:
        cases.append(ascii_case(line))
    for line in ['usage: ZelkDefaultsQuery NAMESPACE-GUID ATTRIBUTE-NAME\n',
                 '  e.g. ZelkDefaultsQuery 3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36 Turbo\n',
                 '  Value: ', 'ZelkDefaultsQuery: run me from the UEFI Shell\n']:
        cases.append(unicode_case(line))

    # The lookup's traces; the values as the lookup passes them: a terminated
    # copy of at most the value's characters.
    for name, value in [('BootMode', 'Fast'), ('Alpha', 'An2'), ('EmptyValue', ''), ('Turbo', 'Auto'),
                        ('CECriticalSEL', 'Disabled'), ('Odd', 'O'), ('Wide', 'caf\u00e9 \u0141 \u20ac'),
                        ('HighNul', [0x41, 0x0100, 0x42]), ('Long', LONG_VALUE), ('Long', 'W' * 233),
                        ('Long', 'W' * 234), ('Long', 'W' * 235)]:
        cases += [
            ascii_case('Attribute: %s, with Default %s.\n', U(name), U(value)),
            ascii_case('Found %s default value %s.\n', U(name), U(value)),
        ]
    cases += [
        ascii_case('Attribute: %s, with Default %s.\n', U('BootMode'), U('Fast', offset=1)),
        ascii_case('Found %s default value %s.\n', U('Odd'), U('OK', offset=3)),
        # The bounded form the traces must not use: a precision pads and
        # reads one character past it.
        ascii_case('Attribute: %s, with Default %.*s.\n', U('Alpha'), 5, U('An2')),
        ascii_case('Found %s default value %.*s.\n', U('Alpha'), 5, U('An2')),
        ascii_case('Attribute: %s, with Default %.*s.\n', U('Even'), 2, U('OK')),
        ascii_case('Attribute: %s, with Default %.*s.\n', U('Empty'), 0, U('')),
        ascii_case('size %d (expected %d), value "%s"', 4, 6, U('OK')),
        ascii_case('size %d (expected %d), value "%s"', 0xA5A5, 16, U('')),
        ascii_case('reads %a', A('size 16 (expected 16), value "Enabled"')),
    ]
    for sku in [0, 1, 0x1A2B, 0xFFFF]:
        cases += [
            ascii_case('Searching for Attribute %s, SKU %x.\n    namespace %g.\n', U('Turbo'), sku, NAMESPACE_GUID),
            ascii_case('SKU Table for Match %s %x.\n    namespace %g.\n', U('All'), sku, NAMESPACE_GUID),
            ascii_case('SKU Table for Match %s %x.\n    namespace %g.\n', U('Only'), sku, ZERO_GUID),
            ascii_case('Start checking attributes for SKU %x.\n', sku),
            ascii_case('PlatformInfoSample: product "%s", SKU 0x%x: %r\n', U('Ondrix shelf K21 A'), sku, 0),
        ]
    routine_request = 'ZelkGetPlatformNvramDefaultAttributeValue'
    routine_list = 'IsProductInDefaultOverrideList'
    for product in [U('Ondrix shelf K21 A'), U(''), NULL, U('Ondrix cabinet K99 Z')]:
        cases += [
            ascii_case('%a():  ProductName is "%s".\n', A(routine_list), product),
            ascii_case('%a():  %s in Default Override List\n', A(routine_list), product),
        ]
    cases += [
        ascii_case('%a(): Request for "%s" Default Value\n', A(routine_request), U('CECriticalSEL')),
        ascii_case('\n%a(): Overriding Default set to %s\n\n', A(routine_request), U('Enabled')),
        ascii_case('\n%a(): NOT Overriding Default\n\n', A(routine_request)),
        ascii_case('PlatformInfoSample: %s: cannot read "%a"\n', U('\\PlatformInfoSample.txt'), A('sku=x')),
        ascii_case('PlatformInfoSample: %a %s\n', A('using'), U('defaults')),
        ascii_case('PlatformInfoSample: %s is longer than %d bytes\n', U('\\PlatformInfoSample.txt'), 511),
        ascii_case('PlatformInfoSample: cannot read %s on the volume it was loaded from: %r\n',
                   U('\\PlatformInfoSample.txt'), error(14)),
        ascii_case('PlatformInfoSample: %s sets no %a\n', U('\\PlatformInfoSample.txt'), A('SkuId')),
        ascii_case('PlatformInfoSample: PcdPlatformInfoSampleProductName is not a UTF-16 string of 1 to %d '
                   'characters (L"...")\n', 63),
        ascii_case('PlatformInfoSample: no platform information installed: %r\n', error(14)),
        ascii_case('PlatformInfoSample: no platform information installed: %r\n', error(2)),
        ascii_case('PlatformInfoSample: identity from %s\n', U('\\PlatformInfoSample.txt')),
        ascii_case('PlatformInfoSample: identity from %s\n',
                   U('the build-time settings (PcdPlatformInfoSampleProductName, PcdPlatformInfoSampleSkuId)')),
        ascii_case('SampleTableProvider: registered %d SKU tables: %r\n', 0, 0),
        unicode_case('  Value:  "%s"\n', U('Enabled')),
        unicode_case('  Value:  "%s"\n', U('')),
        unicode_case(' %02x', 0x2C),
        unicode_case(' %02x', 0x1),
        unicode_case(' %02x', 0xFF),
        unicode_case('%s\n', U(' (bytes)')),
        unicode_case('%s\n', U(' (no bytes)')),
        unicode_case('ZelkDefaultsQuery: expected 2 arguments, got %d\n', 0),
        unicode_case('ZelkDefaultsQuery: expected 2 arguments, got %d\n', 3),
        unicode_case('ZelkDefaultsQuery: "%s" is not a namespace GUID (8-4-4-4-12 hex digits)\n', U('3F8E-zz')),
        unicode_case('%g %s\n', NAMESPACE_GUID, U('Turbo')),
        unicode_case('  Size:   %d bytes\n', 18),
        unicode_case('  Size:   %d bytes\n', 0),
        ascii_case('driver image at %p, %ld bytes', 0x7E8B2000, 0x3A00),
        ascii_case('image base %p', 0x7E8B2000),
        ascii_case('image base %p', 0),
        ascii_case('code memory type %d', 3),
        ascii_case('%a:registration-located', A('immediate')),
        ascii_case('%a:status', A('immediate')),
        ascii_case('lookup:%a', A('turbo-sku-2')),
        ascii_case('lookup:%a:status', A('turbo-sku-2')),
        ascii_case('lookup:%a:outputs-untouched', A('missing')),
        ascii_case('size %d, value %p', 0x5A5A, 0x1234),
        ascii_case('lookup:%a:value', A('turbo-sku-2')),
        ascii_case('lookup:%a:free-pool', A('turbo-sku-2')),
        ascii_case('PASS %a\n', A('lookup:turbo-sku-2:value')),
        ascii_case('FAIL %a: %a\n', A('lookup:turbo-sku-2:value'), A('size 4 (expected 6)')),
        ascii_case('INFO %a\n', A('scenario lookup')),
        ascii_case('\n@@ZELK-STEP %a\n', A('after-signal')),
        ascii_case('DONE passed=%d failed=%d\n', 57, 0),
        ascii_case('DONE passed=%d failed=%d\n', 0, 3),
        ascii_case('scenario %a', A('lookup')),
        ascii_case('no scenario "%a"', A('nonesuch')),
        ascii_case('%a:registration-on-one-handle', A('before')),
        ascii_case('registration protocol on %d handles', 1),
        ascii_case('%a:lookup-on-no-handle', A('before')),
        ascii_case('lookup protocol on %d handles before the signal', 0),
        ascii_case('%a:lookup-not-located', A('before')),
        ascii_case('%a:lookup-on-one-handle', A('after')),
        ascii_case('lookup protocol on %d handles', 2),
        ascii_case('%a:same-handle', A('after')),
        ascii_case('lookup protocol on handle %p, registration protocol on %p', 0x7F001018, 0x7F001018),
        ascii_case('second answer at %p (first at %p), size %d', 0x7E5F3018, 0x7E5F2018, 6),
        # The failure-path scenarios of the firmware test application.
        ascii_case('%a:nothing-published', A('event-path-failure')),
        ascii_case('registration protocol on %d handles, lookup protocol on %d', 0, 0),
        ascii_case('%a:entry-status', A('event-path-failure')),
        ascii_case('%a:fault-injected-once', A('event-path-failure')),
        ascii_case('%d faults injected', 1),
        ascii_case('%d faults injected', 0),
        ascii_case('override-list:%d', 3),
        ascii_case('near-miss:%d', 12),
        ascii_case('%d installations', 2),
        ascii_case('publish event %p, closed %d', 0x7E4C1A98, 1),
        ascii_case('publish event %p, closed %d', 0, 0),
        ascii_case('%a:install-order', A('immediate-path-failure')),
        ascii_case('%d installations, first %g, second %g', 2, PROTOCOL_GUID, NAMESPACE_GUID),
        ascii_case('%d installations, first %g, second %g', 1, PROTOCOL_GUID, NULL),
        ascii_case('%a:install-statuses', A('immediate-path-failure')),
        ascii_case('lookup protocol %r, registration protocol %r', 0, error(9)),
        ascii_case('%a:one-handle', A('immediate-path-failure')),
        ascii_case('lookup protocol on %p, registration protocol on %p', 0x7F001018, 0x7F001018),
        ascii_case('%a:no-event', A('immediate-path-failure')),
        ascii_case('the entry created event %p', 0x7E4C1A98),
        ascii_case('lookup protocol still on %d handles', 1),
        ascii_case('%a:lookup-revision', A('after')),
        ascii_case('registration protocol on %d handles (%p), lookup protocol on %d (%p)', 1, 0x7F00A018, 1,
                   0x7F00A018),
        ascii_case('ASSERT [%a] %a(%d): %a\n', A('ZelkPlatformAttributeDefaultsDxe'),
                   A('Feature/ZelkPlatformAttributeDefaultsDxe/DefaultTableLookup.cpp'), 142, A('Table != NULL')),
        ascii_case('ASSERT [%a] %a(%d): %a\n', A('PrintLibTests'), A('PrintLib.cpp'), (1 << 32) + 7, A('x' * 300)),
        ascii_case('%r', error(14), size=64),
    ]
    return cases


def conversions():
    """Each conversion, flag, width and precision, with the argument kinds around them."""
    cases = []
    for fmt, args in [
        ('hello, world', ()), ('', ()), ('100%%', ()), ('[%3%]', ()), ('[%-3%]', ()), ('[%.3%]', ()),
        ('caf\xc3\xa9 %d', (1,)), ('a\nb', ()), ('a\r\nb', ()), ('a\n\rb', ()), ('a\rb', ()), ('\n\n', ()),
        ('\r\r\n', ()), ('%d\n', (7,)), ('%a', (A('x\ny'),)), ('[%5\n]', ()), ('[%-4\r]', ()),
        # Strings: widths, precisions, NULL.
        ('%a', (A('abc'),)), ('[%a]', (A(''),)), ('[%5a]', (A('ab'),)), ('[%3a]', (A('abcdef'),)),
        ('[%-5a]', (A('ab'),)), ('[%05a]', (A('ab'),)), ('[%.2a]', (A('abcdef'),)), ('[%.0a]', (A('abcdef'),)),
        ('[%.3a]', (A('abc'),)), ('[%.10a]', (A('abc'),)), ('[%010a]', (A('abc'),)), ('[%0.5a]', (A('ab'),)),
        ('[%-.5a]', (A('ab'),)), ('[%5.2a]', (A('abcdef'),)), ('[%-5.2a]', (A('abcdef'),)),
        ('[%8.5a]', (A('ab'),)), ('[%-8.5a]', (A('ab'),)), ('[%*a]', (5, A('ab'))), ('[%-*a]', (5, A('ab'))),
        ('[%.*a]', (2, A('abcdef'))), ('[%*.*a]', (6, 3, A('abcdef'))), ('[%.*a]', (5, A('An2'))),
        ('%la', (A('abc'),)), ('%a', (A(b'caf\xc3\xa9'),)), ('%a', (A(b'\x80\xff'),)),
        ('%a', (NULL,)), ('[%15a]', (NULL,)), ('[%-15a]', (NULL,)), ('[%.3a]', (NULL,)), ('[%.20a]', (NULL,)),
        ('[%.0a]', (NULL,)), ('%a', (A('odd', offset=1),)),
        ('%s', (U('abc'),)), ('[%s]', (U(''),)), ('[%5s]', (U('ab'),)), ('[%-6s]', (U('ab'),)),
        ('[%.2s]', (U('abcdef'),)), ('[%.*s]', (3, U('abcdef'))), ('[%*.*s]', (5, 3, U('abcdef'))),
        ('[%.*s]', (5, U('An2'))), ('[%.*s]', (3, U('An2'))), ('[%.*s]', (2, U('An2'))), ('[%.*s]', (0, U('An2'))),
        ('[%05.5s]', (U('An2'),)), ('[%.5S]', (U('An2'),)), ('%S', (U('abc'),)), ('[%-.5s]', (U('An2'),)),
        ('%s', (U('caf\u00e9'),)), ('%s', (U('\u0141'),)), ('[%s]', (U('\U0001F600'),)),
        ('[%s]', (U([0x41, 0x0100, 0x42]),)), ('[%s]', (U([0xFF41]),)), ('%s', (U('odd', offset=1),)),
        ('%s', (NULL,)), ('[%15s]', (NULL,)), ('[%.3s]', (NULL,)), ('[%.2S]', (NULL,)), ('%S', (NULL,)),
        # Characters.
        ('%c', (ord('A'),)), ('[%3c]', (ord('A'),)), ('[%-3c]', (ord('A'),)), ('%c', (0xE9,)),
        ('%c', (0x20AC,)), ('[%c]', (0,)), ('[%2c]', (0,)), ('[%.0c]', (ord('A'),)), ('[%.3c]', (ord('A'),)),
        ('%c%c%c', (ord('x'), ord('y'), ord('z'))), ('%c', (0x10041,)),
        # Signed decimal.
        ('%d', (0,)), ('%d', (42,)), ('%d', (-42,)), ('%d', (2147483647,)), ('%d', (-2147483648,)),
        ('%d', (0x1FFFFFFFF,)), ('%ld', (0x1FFFFFFFF,)), ('%Ld', (-0x1FFFFFFFF,)), ('%lld', (-1,)),
        ('%ld', (-(1 << 63),)), ('%ld', ((1 << 63) - 1,)), ('[%5d]', (42,)), ('[%5d]', (-42,)),
        ('[%2d]', (12345,)), ('[%-5d]', (42,)), ('[%05d]', (42,)), ('[%05d]', (-42,)), ('[%02d]', (-5,)),
        ('[%01d]', (-5,)), ('[%-05d]', (-42,)), ('[%0-5d]', (42,)), ('[%.4d]', (42,)), ('[%.4d]', (-42,)),
        ('[%6.4d]', (-42,)), ('[%06.3d]', (42,)), ('[%.0d]', (0,)), ('[%3.0d]', (0,)), ('[%.0d]', (7,)),
        ('[%.d]', (0,)), ('[%*d]', (4, 7)), ('[%0*d]', (4, 7)), ('[%.*d]', (3, 7)), ('[%*.*d]', (6, 2, -7)),
        ('[%18ld]', (-100000000000,)), ('[%0d]', (5,)), ('[%00d]', (5,)), ('[%5.5.3d]', (1,)),
        ('[%+d]', (5,)), ('[%+d]', (-5,)), ('[%+d]', (0,)), ('[% d]', (5,)), ('[% d]', (-5,)),
        ('[%+ d]', (5,)), ('[% +d]', (5,)), ('[%+5d]', (5,)), ('[%+05d]', (5,)), ('[%-+5d]', (5,)),
        ('[% 05d]', (-5,)), ('[%+.3d]', (5,)), ('[%,d]', (1234567,)), ('[%,d]', (-1234567,)),
        ('[%,d]', (123,)), ('[%,d]', (1234,)), ('[%,d]', (0,)), ('[%,ld]', (-(1 << 63),)), ('[%,10d]', (12345,)),
        ('[%,010d]', (12345,)), ('[%-,10d]', (12345,)), ('[%,.8d]', (12345,)), ('[%+,d]', (1234,)),
        ('[%,u]', (4294967295,)), ('[%,x]', (0x123456,)),
        # Unsigned decimal.
        ('%u', (0,)), ('%u', (42,)), ('%u', (-1,)), ('%u', (0x1FFFFFFFF,)), ('%lu', ((1 << 64) - 1,)),
        ('%Lu', (10000000000,)), ('[%5u]', (7,)), ('[%05u]', (7,)), ('[%-5u]', (7,)), ('[%.3u]', (7,)),
        ('[%+u]', (7,)), ('[% u]', (7,)), ('[%lu]', (-1,)),
        # Hexadecimal.
        ('%x', (0,)), ('%x', (0x1F,)), ('%x', (0xDEADBEEF,)), ('%x', (-1,)), ('%x', (0x1234567890,)),
        ('%lx', (0x123456789ABCDEF0,)), ('%Lx', (0x1234567890,)), ('%lx', ((1 << 64) - 1,)), ('[%8x]', (0x1F,)),
        ('[%08x]', (0x1F,)), ('[%-8x]', (0x1F,)), ('[%.4x]', (0x1F,)), ('[%6.4x]', (0x1F,)), ('[%0*x]', (4, 0xA)),
        ('%X', (0x1F,)), ('[%8X]', (0x1F,)), ('[%-8X]', (0x1F,)), ('[%8.4X]', (0x1F,)), ('[%*X]', (4, 0xA)),
        ('[%16lX]', (0x1234,)), ('%lX', ((1 << 64) - 1,)), ('%X', (0x1234567890,)), ('[%+x]', (0x1F,)),
        ('[% x]', (0x1F,)), ('[%02x]', (0x2C,)), ('[%02x]', (0x123,)), ('[%.0x]', (0,)), ('[%x]', (-0x80000000,)),
        # Pointers.
        ('%p', (0x1234,)), ('%p', (0,)), ('%p', (0xFFFF800012345678,)), ('[%20p]', (0x1234,)),
        ('[%-20p]', (0x1234,)), ('[%.4p]', (0x1234,)), ('[%.20p]', (0x1234,)), ('[%020p]', (0x1234,)),
        ('[%+p]', (0x1234,)), ('[% p]', (0x1234,)), ('[%lp]', (0x1234,)),
        # GUIDs.
        ('%g', (PROTOCOL_GUID,)), ('%g', (Guid(0x4C8A2451, 0xC207, 0x405B,
                                              (0x96, 0x94, 0x99, 0xEA, 0x13, 0x25, 0x13, 0x41)),)),
        ('%g', (SMALL_GUID,)), ('%g', (ZERO_GUID,)), ('%g', (Guid(0x452C6CF0, 0x7E80, 0x4778,
                                                                (0xA9, 0xB0, 0xDD, 0x91, 0x76, 0xAD, 0x53, 0xE8),
                                                                offset=1),)),
        ('[%40g]', (PROTOCOL_GUID,)), ('[%-40g]', (PROTOCOL_GUID,)), ('[%.8g]', (PROTOCOL_GUID,)),
        ('[%.0g]', (PROTOCOL_GUID,)), ('[%.40g]', (PROTOCOL_GUID,)), ('[%12.8g]', (PROTOCOL_GUID,)),
        ('%g', (NULL,)), ('[%12g]', (NULL,)), ('[%.4g]', (NULL,)),
        ('{%g} already installed in database', (PROTOCOL_GUID,)),
        # Times.
        ('%t', (Time(2026, 12, 24, 7, 50),)), ('%t', (Time(1998, 1, 2, 23, 5),)), ('[%25t]', (Time(2026, 1, 1, 0, 0),)),
        ('[%.5t]', (Time(2026, 1, 1, 0, 0),)), ('%t', (NULL,)), ('%t', (Time(2026, 123, 2, 3, 4),)),
        # Statuses: widths, precisions, in text.
        ('[%12r]', (error(14),)), ('[%-12r]', (error(14),)), ('[%10r]', (0x10,)), ('[%.3r]', (error(14),)),
        ('[%.12r]', (error(14),)), ('[%-14.12r]', (error(14),)), ('[%.4r]', (error(100),)),
        ('Install: %r.\n', (error(2),)), ('[%lr]', (error(14),)),
        # Unknown conversions and a format that ends inside one.
        ('%q', ()), ('[%-08.3lq]', ()), ('%q %d', (5,)), ('%*q%d', (3, 7)), ('[%5q]', ()), ('[%.3q]', ()),
        ('abc%', ()), ('abc%-5', ()), ('abc%5', ()), ('abc%.3', ()), ('%l', ()), ('%\n', ()), ('%\r\n', ()),
        ('%.5.3d', (1,)), ('%#x', (0x1F,)), ('%hd', (5,)), ('%zu', (5,)), ('%e', ()), ('%D', (5,)), ('%A', ()),
        # Arguments of every kind in order.
        ('%a=%d %r %s %c %x %p %lu %%', (A('abc'), -1, error(14), U('wide'), ord('Z'), 0x1F, 0x10, (1 << 64) - 1)),
    ]:
        cases.append(ascii_case(fmt, *args))
    # UTF-16 output and UTF-16 formats, over the same kinds.
    for fmt, args in [
        ('hello, world', ()), ('%s', (U('abc'),)), ('%a', (A('abc'),)), ('%a', (A(b'caf\xe9'),)),
        ('[%.*s]', (5, U('An2'))), ('[%.*a]', (5, A('An2'))), ('%s', (NULL,)), ('[%.3a]', (NULL,)),
        ('%s', (U('caf\u00e9 \u20ac \U0001F600'),)), ('[%s]', (U([0x41, 0x0100, 0x42]),)),
        ('%c', (0x20AC,)), ('[%c]', (0,)), ('%d', (-42,)), ('[%05d]', (-42,)), ('[%,d]', (1234567,)),
        ('%x', (0x1F,)), ('[%8X]', (0x1F,)), ('%p', (0x1234,)), ('%g', (PROTOCOL_GUID,)), ('[%.8g]', (PROTOCOL_GUID,)),
        ('%r', (error(14),)), ('%r', (error(100),)), ('%r', (3,)), ('%t', (Time(2026, 12, 24, 7, 50),)),
        ('a\nb\r\n\n\r', ()), ('%q', ()), ('abc%-5', ()), ('\u20ac %d \u0141', (5,)), ('%\u20ac', ()),
        ('[%-5\u20ac]', ()), ('100%%', ()),
    ]:
        cases.append(unicode_case(fmt, *args))
    # %r of every code, both widths.
    for status in STATUSES:
        cases += both('%r', status)
    return cases


def buffer_sizes():
    """Cuts at every buffer size, NULL buffers and formats, sizes above the maximum."""
    sweeps = [
        ('AsciiSPrint', 'Attribute: %s, with Default %s.\n', (U('Alpha'), U('An2'))),
        ('AsciiSPrint', '[%5d|%-4x|%r]\n', (-42, 0x1F, error(14))),
        ('AsciiSPrint', '[%.*s|%g]', (5, U('An2'), PROTOCOL_GUID)),
        ('AsciiSPrint', '[%,d|%+d|%c]', (1234567, 5, 0)),
        ('AsciiSPrint', 'abc%-5', ()),
        ('UnicodeSPrint', 'Found %s default value %s.\n', (U('Alpha'), U('An2'))),
        ('UnicodeSPrint', '[%5d|%a|%r]\n', (-42, A('ab'), 3)),
        ('UnicodeSPrint', '[%.*s|%g]', (5, U('An2'), PROTOCOL_GUID)),
    ]
    cases = []
    for function, fmt, args in sweeps:
        width = 1 if function == 'AsciiSPrint' else 2
        for size in range(0, 48 * width + 1):
            cases.append(Case(function, fmt, args, size))
    # Widths and precisions up to MAX_UINTN: the padding is counted as signed.
    for fmt, args in [('%*d', ((1 << 63) - 1, 5)), ('%*d', ((1 << 64) - 1, 5)), ('%*d', (1 << 63, 5)),
                      ('%.*x', ((1 << 63) - 1, 5)), ('%.*x', ((1 << 64) - 1, 5)), ('%.*a', ((1 << 63) - 1, A('ab'))),
                      ('%-99999999999999999999999a|', (A('ab'),)), ('%99999999999999999999d', (5,)),
                      ('%.5a', (A('ab'),))]:
        cases.append(Case('AsciiSPrint', fmt, args, 8))
    limit_cases = [Case('AsciiSPrint', '%a-%d', (A('x'), 1), 1000000),
                   Case('UnicodeSPrint', '%a-%d', (A('x'), 1), 2000001)]
    for function in ['AsciiSPrint', 'UnicodeSPrint']:
        limit_cases += [
            Case(function, '%d', (5,), 16, null_buffer=True),
            Case(function, '%d', (5,), 1, null_buffer=True),
            Case(function, '%d', (5,), 0, null_buffer=True),
            Case(function, None, (), 16),
            Case(function, None, (), 0),
            Case(function, 'x', (), 1000000),
            Case(function, 'x', (), 1000001),
            Case(function, 'x', (), 2000000),
            Case(function, 'x', (), 2000001),
            Case(function, 'x', (), 2000002),
            Case(function, 'x', (), 2000003),
        ]
    return cases + limit_cases


def all_cases():
    return project_formats() + conversions() + buffer_sizes()
