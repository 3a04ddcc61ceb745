#pragma once

// Byte offsets of the schedule file header, shared by the reader and the writer.
namespace lm::schedulefile {

constexpr int kSignatureSize = 24;
constexpr char kSignature[] = "Levymarch4-schedule-file";
constexpr char kSignature30[] = "Levymarch 3.0 Schedule. ";
constexpr char kSignature20[] = "Levymarch 2.0 data file.";
static_assert(sizeof(kSignature) == kSignatureSize + 1 && sizeof(kSignature30) == kSignatureSize + 1
              && sizeof(kSignature20) == kSignatureSize + 1);

constexpr int kHeaderSize = 4096;
constexpr int kHeader30Size = 3144;
// Byte 24 follows the signature; readers ignore it and writers store 0.
constexpr int kRecognisedSize = kSignatureSize + 1;

constexpr int kEditorFontSize = 25;
constexpr int kTitle = 26;
constexpr int kColCount = 82;
constexpr int kRowCount30 = 83;
constexpr int kColumns = 85;
constexpr int kDisplayOrder = 3075;
constexpr int kRecordLength = 3101;
constexpr int kByte3103 = 3103;
constexpr int kSortKeys = 3104;
constexpr int kGroupBy = 3122;
constexpr int kTaxCodeB30 = 3129;
constexpr int kTaxCodeC30 = 3135;
constexpr int kDefaultRateCategory = 3141;
constexpr int kDateGrouping = 3142;
constexpr int kLockColumns = 3144;
constexpr int kReadOnly = 3145;
constexpr int kTaxCodes = 3146; // TaxCodeA..TaxCodeD, 6 bytes each
constexpr int kTaxCodeSize = 6;
constexpr int kRowCount = 3170;
constexpr int kComment = 3174;
constexpr int kCommentArea = 401;
constexpr int kFormNumber = 3575;
constexpr int kRowTopMargin = 3586;
constexpr int kRowBottomMargin = 3590;
constexpr int kFitColumnsPending = 3594;
constexpr int kTaxType = 3595;
constexpr int kAuditIndex = 3601;
constexpr int kLockRows = 3602;
constexpr int kSummaryInterval = 3603;

// Highlight, Redlined, HasNote, Flags and the u16 NoteLength before each cell record.
constexpr int kRowStateSize = 6;

} // namespace lm::schedulefile
