// `ProjectRecordWrite` lists as a journaled write takes them: objects and arrays,
// repeated and missing fields, the first fault in text order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/records.h"
#include "json_fixture.h"
#include "support/json_reader.h"

namespace vw::project {
namespace {

using nlohmann::json;

using fixture::parse;

// Decodes JSON lists into `ProjectRecordWrite` values and checks either the error text or the
// resulting values. A parsed JSON object keeps one value per key, so repeated fields reach the
// decoder separately, through the payload's `duplicates`, together with the path at which the list
// sits in the document. The table covers acceptance and error texts; the last test compares the
// decoded records themselves.
struct RecordWriteCase {
  const char* records;   // JSON text of the list
  const char* expected;  // empty: accepted
};

class ProjectRecordWriteList : public testing::TestWithParam<RecordWriteCase> {};

TEST_P(ProjectRecordWriteList, Decodes) {
  IpcPayload p = parse(std::string(R"({"records": )") + GetParam().records + "}");
  // The path has to match the place the value was taken from, here one level below the root. The
  // decoder gets a pointer into `p`, so `p` must outlive this call.
  auto records =
      decode_record_list<ProjectRecordWrite>(p.value["records"], {&p.duplicates, "/records"});
  fixture::expect_decoded(records, GetParam().expected);
}

// Unknown fields are skipped even when repeated, and a repeated `contents` inside the unknown `x`
// does not count against the record. With `contents` 5 ahead of a repeated `relativePath` the type
// error wins; in the other order the repeat does. The array form takes exactly two elements, path
// first, so one or three give different length errors.
INSTANTIATE_TEST_SUITE_P(
    Records, ProjectRecordWriteList,
    testing::Values(
        RecordWriteCase{"[]", ""},
        RecordWriteCase{R"([{"relativePath": "a", "contents": "x", "other": 1}, ["b", "y"]])", ""},
        RecordWriteCase{R"([{"relativePath": "a", "contents": "x", "z": 1, "z": 2}])", ""},
        RecordWriteCase{R"([{"relativePath": "a"}])", "missing field `contents`"},
        RecordWriteCase{R"([{"contents": "x"}])", "missing field `relativePath`"},
        RecordWriteCase{R"([{"relativePath": "a", "contents": "x", "contents": "y"}])",
                        "duplicate field `contents`"},
        RecordWriteCase{R"([{"relativePath": "a", "contents": "x"},
                            {"relativePath": "b", "relativePath": "b", "contents": "y"}])",
                        "duplicate field `relativePath`"},
        RecordWriteCase{R"([{"relativePath": "a", "contents": 5}])",
                        "invalid type: integer `5`, expected a string"},
        // The first faulty field in the text is reported, not the first in byte order.
        RecordWriteCase{R"([{"relativePath": 5, "contents": 7}])",
                        "invalid type: integer `5`, expected a string"},
        RecordWriteCase{R"([{"relativePath": "a", "relativePath": "b", "contents": 5}])",
                        "duplicate field `relativePath`"},
        RecordWriteCase{R"([{"contents": 5, "relativePath": "a", "relativePath": "b"}])",
                        "invalid type: integer `5`, expected a string"},
        RecordWriteCase{R"([{"x": {"contents": 1, "contents": 2}, "contents": "c",
                             "relativePath": "a"}])",
                        ""},
        RecordWriteCase{R"([["a"]])",
                        "invalid length 1, expected struct ProjectRecordWrite with 2 elements"},
        RecordWriteCase{R"([["a", "x", "extra"]])",
                        "invalid length 3, expected fewer elements in array"},
        RecordWriteCase{R"([["a", 5]])", "invalid type: integer `5`, expected a string"},
        RecordWriteCase{R"([null])", "invalid type: null, expected struct ProjectRecordWrite"},
        RecordWriteCase{R"({})", "invalid type: map, expected a sequence"},
        RecordWriteCase{R"("x")", "invalid type: string \"x\", expected a sequence"}));

TEST(ProjectRecordWriteDecoding, KeepsOrderAndContents) {
  // In the raw literal `\n` is a JSON escape of two characters, which parsing turns into the
  // single newline expected below. The list is the whole document here, hence the empty path.
  IpcPayload p = parse(R"([{"relativePath": "a", "contents": "x\ny"}, ["b", ""]])");
  EXPECT_EQ(decode_record_list<ProjectRecordWrite>(p.value, {&p.duplicates, ""}).value(),
            (std::vector<ProjectRecordWrite>{{"a", "x\ny"}, {"b", ""}}));
}

}  // namespace
}  // namespace vw::project
