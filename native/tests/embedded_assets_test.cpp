// The embedded table: request resolution, shared bodies, decompression, and the GET
// answers of the two protocols with their byte ranges.
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/serving.h"
#include "lib/embedded_assets.h"

namespace vw {
namespace {

// The whole body of a response, read from its file range when it streams one.
std::string body_of(const host::ServedResponse& response) {
  // Without a file the body is already in memory. A streamed response has to be read to the end
  // before its text can be compared.
  if (!response.file) return response.body;
  std::string out;
  char buffer[4096];
  for (;;) {
    Result<size_t> n = response.file->read_next(buffer, sizeof buffer);
    // Returned as text, so that a read error shows up in the failing comparison.
    if (!n.ok()) return "read failed: " + n.error();
    // A read of zero bytes marks the end of the range, which may lie before the end of the file.
    if (n.value() == 0) return out;
    out.append(buffer, n.value());
  }
}

// A small table made in the test, with bodies compressed as the generator does.
class SmallTable {
 public:
  explicit SmallTable(const std::vector<std::pair<std::string, std::string>>& files) {
    // The entries will hold pointers into these strings, and a short string keeps its characters
    // inside the string object itself. Reserving the space keeps the strings from being moved as
    // the vectors fill.
    paths_.reserve(files.size());
    bodies_.reserve(files.size());
    for (const auto& [path, body] : files) {
      std::string packed(BrotliEncoderMaxCompressedSize(body.size()) + 16, '\0');
      // Goes in as the room available and comes out as the compressed length, to which the buffer
      // is then cut.
      size_t size = packed.size();
      BrotliEncoderCompress(9, 22, BROTLI_MODE_GENERIC, body.size(),
                            reinterpret_cast<const uint8_t*>(body.data()), &size,
                            reinterpret_cast<uint8_t*>(packed.data()));
      packed.resize(size);
      paths_.push_back(path);
      bodies_.push_back(std::move(packed));
    }
    // A second loop, so that pointers are taken only once the strings have reached their final
    // place. Each entry stores the compressed length followed by the length of the original.
    for (size_t i = 0; i < files.size(); ++i) {
      entries_.push_back({paths_[i], reinterpret_cast<const uint8_t*>(bodies_[i].data()),
                          bodies_[i].size(), files[i].second.size()});
    }
  }
  // The entries point into `bodies_`, so this object must outlive each use of the table it
  // returns.
  EmbeddedAssetTable table() const { return EmbeddedAssetTable(entries_); }

 private:
  std::vector<std::string> paths_, bodies_;
  std::vector<EmbeddedAsset> entries_;
};

// Sorted by path, as the generator writes them.
const SmallTable& fixture() {
  // Static, so the bodies are compressed once and stay alive for all tests that take a table from
  // it. The name starting with the byte C3 comes last, because strings compare bytes as unsigned.
  static const SmallTable t({
      {"/about.html", "about"},
      {"/assets/a b.css", "css"},
      {"/docs/index.html", "docs"},
      {"/index.html", "<!doctype html><html><head><title>t</title></head><body></body></html>"},
      {"/room-templates/registry.json", "[]\n"},
      {"/\xC3\xA9t\xC3\xA9.txt", "summer"},
  });
  return t;
}

TEST(AssetResolution, Table) {
  const EmbeddedAssetTable table = fixture().table();
  struct Case {
    const char* request;
    const char* expected;
  };
  // A request is percent-decoded and a slash at its end is ignored. When no file has that exact
  // name, `/about` finds `/about.html` and `/docs` finds `/docs/index.html`. What still has no
  // match gets the main page, including a name in the wrong case and one with a cut-off escape
  // such as `%2`.
  const Case cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/about", "/about.html"},
      {"/about/", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/assets/a%20b.css", "/assets/a b.css"},
      {"/assets/a%20b.css/", "/assets/a b.css"},
      {"/%C3%A9t%C3%A9.txt", "/\xC3\xA9t\xC3\xA9.txt"},
      {"/room-templates/registry.json", "/room-templates/registry.json"},
      {"/no/such/thing.png", "/index.html"},
      {"/ROOM-TEMPLATES/registry.json", "/index.html"},
      {"/assets/a%2", "/index.html"},
      {"//", "/index.html"},
  };
  for (const Case& c : cases) {
    const EmbeddedAsset* asset = resolve_asset_request(table, c.request);
    ASSERT_NE(asset, nullptr) << c.request;
    EXPECT_EQ(asset->path, c.expected) << c.request;
  }
}

TEST(AssetResolution, FailsOnlyWithoutAPage) {
  // This table has no `/index.html`, so the fallback has nothing to give and an unknown path ends
  // in null. A file that exists is still found.
  const SmallTable t(std::vector<std::pair<std::string, std::string>>{{"/a.css", "x"}});
  EXPECT_EQ(resolve_asset_request(t.table(), "/missing"), nullptr);
  EXPECT_NE(resolve_asset_request(t.table(), "/a.css"), nullptr);
}

TEST(PercentDecoding, ReplacesInvalidUtf8) {
  EXPECT_EQ(percent_decode_utf8("a%20b"), "a b");
  // Escapes without two hex digits stay in the text as they are.
  EXPECT_EQ(percent_decode_utf8("%zz%4"), "%zz%4");
  EXPECT_EQ(percent_decode_utf8("%FF"), "\xEF\xBF\xBD");
  EXPECT_EQ(percent_decode_utf8("%C3"), "\xEF\xBF\xBD");
  // These bytes encode a surrogate, which UTF-8 does not allow, and each of the three is replaced
  // on its own. A lone `%C3`, the start of an unfinished sequence, gives one replacement
  // character.
  EXPECT_EQ(percent_decode_utf8("%ED%A0%80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(percent_decode_utf8("%E2%80%93"), "\xE2\x80\x93");
}

TEST(ContentTypes, FitTheFile) {
  EXPECT_EQ(content_type_for_path("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for_path("/assets/index-1.js"), "text/javascript; charset=utf-8");
  // The extension is matched without regard to case.
  EXPECT_EQ(content_type_for_path("/assets/x.CSS"), "text/css; charset=utf-8");
  EXPECT_EQ(content_type_for_path("/a/b.webm"), "video/webm");
  EXPECT_EQ(content_type_for_path("/a/b.mp3"), "audio/mpeg");
  EXPECT_EQ(content_type_for_path("/registry.json"), "application/json");
  // The dot belongs to the folder `a.d`, not to the file, so there is no extension and the general
  // binary type applies.
  EXPECT_EQ(content_type_for_path("/a.d/noext"), "application/octet-stream");
}

TEST(BuiltTable, IsSortedHasThePageAndSharesIdenticalBodies) {
  const EmbeddedAssetTable table = web_asset_table();
  ASSERT_FALSE(table.entries().empty());
  for (size_t i = 1; i < table.entries().size(); ++i) {
    // Strictly less, so a path that occurs twice fails as well as one out of order.
    EXPECT_LT(table.entries()[i - 1].path, table.entries()[i].path);
  }
  ASSERT_NE(table.find("/index.html"), nullptr);
  std::map<std::string, const uint8_t*> body_of;
  for (const EmbeddedAsset& a : table.entries()) {
    std::optional<std::string> body = decompress_asset(a);
    ASSERT_TRUE(body.has_value()) << a.path;
    // `emplace` keeps the first entry for a body it has seen before, so `it->second` is the stored
    // pointer of the first file with these contents. A later file with the same contents must
    // point to the same bytes.
    auto [it, fresh] = body_of.emplace(*body, a.stored);
    EXPECT_EQ(it->second, a.stored) << a.path << " repeats another file but has its own body";
  }
}

TEST(BuiltTable, RegistryIsAnEmptyList) {
  const EmbeddedAsset* registry = web_asset_table().find("/room-templates/registry.json");
  // The table depends on the front end it was built from, so a missing registry skips the test and
  // does not fail it.
  if (registry == nullptr) GTEST_SKIP() << "built against a front end without room templates";
  EXPECT_EQ(decompress_asset(*registry), "[]\n");
}

TEST(Serving, EmbeddedPageGetsTheHeadScriptAndRanges) {
  const EmbeddedAssetTable table = fixture().table();
  host::ServedResponse page = host::serve_embedded(table, "/", std::nullopt, "var a = '</x>';");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.content_type, "text/html; charset=utf-8");
  // The script comes first inside the head, before the title. Its `</` is written as `<\/`, which
  // means the same in a JavaScript string but cannot end the script element early.
  EXPECT_NE(page.body.find("<head><script>var a = '<\\/x>';</script><title>"), std::string::npos)
      << page.body;

  // The range applies to the decompressed text: from byte 1 of `css` that leaves `ss`. The head
  // script is not put into a file that is no page.
  host::ServedResponse css = host::serve_embedded(table, "/assets/a%20b.css", "bytes=1-", "s");
  EXPECT_EQ(css.status, 206);
  EXPECT_EQ(css.body, "ss");
  EXPECT_EQ(css.content_type, "text/css; charset=utf-8");
}

TEST(Serving, RangeTable) {
  struct Case {
    std::optional<std::string> header;
    int status;
    std::string body;
    std::string content_range;
  };
  // The body has ten bytes, 0 to 9. An end past the last byte is cut, so `5-100` becomes 5-9 and a
  // suffix of 30 becomes the whole body, still with status 206. A start at 10 or a suffix of 0
  // selects nothing and gives 416 with the size. A reversed range, several ranges, another unit or
  // a malformed number make the header count as absent.
  const Case cases[] = {
      {std::nullopt, 200, "0123456789", ""},
      {"bytes=0-3", 206, "0123", "bytes 0-3/10"},
      {"bytes=8-", 206, "89", "bytes 8-9/10"},
      {"bytes=-3", 206, "789", "bytes 7-9/10"},
      {"bytes=-30", 206, "0123456789", "bytes 0-9/10"},
      {"bytes=5-100", 206, "56789", "bytes 5-9/10"},
      {"bytes=10-", 416, "", "bytes */10"},
      {"bytes=-0", 416, "", "bytes */10"},
      {"bytes=4-2", 200, "0123456789", ""},
      {"bytes=0-1,4-5", 200, "0123456789", ""},
      {"items=0-1", 200, "0123456789", ""},
      {"bytes=x-", 200, "0123456789", ""},
  };
  const std::string dir = ::testing::TempDir() + "vw-serving";
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/digits.txt";
  // The temporary stream is closed at the end of this statement, so the digits are on disk before
  // the first read.
  std::ofstream(file) << "0123456789";
  for (const Case& c : cases) {
    host::ServedResponse embedded;
    embedded.body = "0123456789";
    host::apply_range(embedded, c.header);
    host::ServedResponse disk = host::serve_file(file, c.header);
    // The same expectations hold for a body in memory and for one streamed from disk.
    for (const host::ServedResponse* r : {&embedded, &disk}) {
      const std::string label = c.header.value_or("none");
      EXPECT_EQ(r->status, c.status) << label;
      EXPECT_EQ(body_of(*r), c.body) << label;
      // Stays empty when the header is absent, which is what the cases with status 200 expect.
      std::string range;
      for (const auto& [k, v] : r->headers) {
        if (k == "Content-Range") range = v;
      }
      EXPECT_EQ(range, c.content_range) << label;
    }
  }
}

TEST(Serving, FileProtocolPathsAndFailures) {
  const std::string dir = ::testing::TempDir() + "vw serving files";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/pic.png") << "PNG";
  std::string encoded;
  // Encodes just the spaces, which are in the folder name on purpose, so the file is found only if
  // the path is decoded.
  for (char c : dir + "/pic.png") encoded += c == ' ' ? std::string("%20") : std::string(1, c);
  host::ServedResponse ok = host::serve_file(encoded, std::nullopt);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(body_of(ok), "PNG");
  EXPECT_EQ(ok.content_type, "image/png");

  host::ServedResponse missing = host::serve_file(dir + "/nope.png", std::nullopt);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "No such file or directory (os error 2)");
  EXPECT_EQ(host::serve_file(dir, std::nullopt).status, 404) << "a folder is not a file";
  // `%00` decodes to a zero byte, which would end the path early in a system call; the request is
  // answered with 404.
  EXPECT_EQ(host::serve_file("/tmp/a%00b", std::nullopt).status, 404);
}

}  // namespace
}  // namespace vw
