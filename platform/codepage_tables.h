/*
 * Declares six tables of 128 characters each, for the bytes 0x80 to 0xFF of one code page.
 */
#pragma once

namespace platform::detail {
extern const char16_t kCp1252High[128];
extern const char16_t kCp1250High[128];
extern const char16_t kCp1251High[128];
extern const char16_t kCp1253High[128];
extern const char16_t kCp1254High[128];
extern const char16_t kCp1257High[128];
} // namespace platform::detail
