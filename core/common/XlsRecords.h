#pragma once

#include <cstdint>

// Record types and fixed values of the BIFF8 workbook stream that the workbook
// and its sheets share.
namespace lm::xls {

constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kCodePage = 0x0042;
constexpr uint16_t kWindow1 = 0x003D;
constexpr uint16_t kDateMode = 0x0022;
constexpr uint16_t kFont = 0x0031;
constexpr uint16_t kFormat = 0x041E;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kStyle = 0x0293;
constexpr uint16_t kPalette = 0x0092;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kColInfo = 0x007D;
constexpr uint16_t kDimensions = 0x0200;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kLabelSst = 0x00FD;
constexpr uint16_t kBlank = 0x0201;
constexpr uint16_t kWindow2 = 0x023E;

constexpr uint16_t kBiff8Version = 0x0600;
constexpr uint16_t kWorkbookGlobals = 0x0005;
constexpr uint16_t kWorksheet = 0x0010;

// The format requires 15 style XFs before the cell XFs; cell XF 15 is the
// default look of a cell, and each further one is a style of the workbook.
constexpr int kStyleXfCount = 15;

} // namespace lm::xls
