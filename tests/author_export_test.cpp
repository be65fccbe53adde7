// Exporting a game as one web page: the game element's JSON, the files it
// carries, and the template it is written into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "author/export.h"
#include "author_tool_run.h"
#include "fixture.h"
#include "gamefile/compile.h"
#include "platform/posix/files_posix.h"

namespace vt::author {
namespace {

namespace fs = std::filesystem;
using test::GameFolder;
using test::namesIn;
using test::tool;
using test::ToolRun;

const std::string kElement = "<script type=\"application/json\" id=\"vantorel-game\">";
// A page that keeps to the web runtime's side of the bargain: one game
// element, and a script of its own after it.
const std::string kTemplate = "<!doctype html><html><head><title>Vantorel</title></head><body>" +
                              kElement + "{\"name\":\"\",\"files\":[]}</script>\n" +
                              "<script>var runtime = 1;</script></body></html>\n";

// The game element's JSON as the page holds it.
std::string jsonOf(const std::string& page) {
  // The page must hold the element, as the result of find is used unchecked. The next closing tag
  // ends the JSON; gameJson escapes '<', so the JSON cannot hold such a tag itself.
  const std::size_t start = page.find(kElement) + kElement.size();
  return page.substr(start, page.find("</script>", start) - start);
}

// For text in which every line ends in CRLF: getline stops at the \n, and the last character
// dropped is the \r, so "Card=Gate\r" gives "Card=Gate".
std::vector<std::string> cardLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
  return lines;
}

TEST(ExportJson, NamesAndPathsAreEscapedAndNoTextCanCloseTheElement) {
  const struct {
    std::string what, name;
    std::vector<PageFile> files;
    std::string json;
  } cases[] = {
      {"no files", "Hall", {}, R"({"name":"Hall","files":[]})"},
      {"files in order",
       "Hall",
       {{"vantorel", "*CODE*"}, {"sounds/door.wav", "RIFF"}},
       R"({"name":"Hall","files":[["vantorel","KkNPREUq"],["sounds/door.wav","UklGRg=="]]})"},
      {"quotes and backslashes", "Say \"hi\" \\o/", {}, R"({"name":"Say \"hi\" \\o/","files":[]})"},
      {"a closing tag in the name", "</script><b>", {},
       R"({"name":"\u003c/script>\u003cb>","files":[]})"},
      {"a closing tag in a path and in the bytes",
       "x",
       {{"a</script>.wav", "</script>"}},
       R"({"name":"x","files":[["a\u003c/script>.wav","PC9zY3JpcHQ+"]]})"},
      {"control characters", "a\tb\x01", {}, R"({"name":"a\u0009b\u0001","files":[]})"},
      {"UTF-8 as it is", "Caf\xc3\xa9", {}, "{\"name\":\"Caf\xc3\xa9\",\"files\":[]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string json = gameJson(c.name, c.files);
    EXPECT_EQ(json, c.json);
    // A browser ends a script element at the first closing tag, even one inside a JSON string.
    // With no '<' in the text there cannot be one.
    EXPECT_EQ(json.find('<'), std::string::npos);
  }
}

TEST(ExportTemplate, OnlyAPageWithExactlyOneGameElementIsFilled) {
  const std::string json = R"({"name":"Hall","files":[]})";
  // The row with an old game shows that what stood in the element is replaced, not added to. A
  // page with no element, two, or one left open offers no single place to write to, so it is
  // refused.
  const struct {
    std::string what, page;
    bool filled;
  } cases[] = {
      {"the runtime's page", kTemplate, true},
      {"a page that already holds a game", kElement + "{\"name\":\"Old\"}</script>", true},
      {"no game element", "<html><script>var x;</script></html>", false},
      {"another element id", "<script type=\"application/json\" id=\"other\">{}</script>", false},
      {"two game elements", kElement + "{}</script>" + kElement + "{}</script>", false},
      {"an element never closed", "<html>" + kElement + "{}", false},
      {"an empty file", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<std::string> page = fillTemplate(c.page, json);
    ASSERT_EQ(static_cast<bool>(page), c.filled) << page.error();
    if (!c.filled) continue;
    EXPECT_EQ(jsonOf(*page), json);
    // Everything around the element stays as it was.
    const std::size_t at = c.page.find(kElement) + kElement.size();
    EXPECT_EQ(page->substr(0, at), c.page.substr(0, at));
    const std::size_t close = c.page.find("</script>", at);
    // The closing tag has moved with the length of the JSON, so the rest of the page is compared
    // from its end and not at a fixed position.
    EXPECT_TRUE(page->ends_with(c.page.substr(close)));
  }
}

// A game naming its media in every way an author might: an MP3= line, a tag
// in another letter case with backslashes and trailing blanks, a name that
// climbs back in, one the folder lacks and one that climbs out of it.
void writeGame(const GameFolder& folder, const std::string& title = "Title=Dragon: Return/2") {
  folder.addMenuSounds();
  folder.write("music/theme.mp3", "MP3 bytes");
  folder.write("sounds/door.wav", "RIFF door");
  folder.write("b.wav", "RIFF b");
  folder.write("a/notes.txt", "a folder the name passes through");
  folder.write("unused.wav", "never named");
  // theme.mp3 is named twice, by the MP3= line and by Option3, and must be carried once. gone.wav
  // and ../outside.wav are the two that cannot be carried, and they make an otherwise good export
  // end with status 1.
  std::vector<std::string> lines = {"MP3=music/theme.mp3", "Card=Gate", "Text=A gate.",
                                    "Option1=Knock",
                                    "Action1=[Start][WAV=Sounds\\Door.WAV  ][WAV=a/../b.wav]",
                                    "Option2=Listen", "Action2=[WAV=gone.wav][WAV=../outside.wav]",
                                    "Option3=Leave", "Action3=[MP3=music/theme.mp3][End]"};
  if (!title.empty()) lines.insert(lines.begin(), title);
  folder.cards(lines);
}

// The media and menu sounds the page of writeGame's game carries, in order.
std::vector<PageFile> mediaFiles(const GameFolder& folder) {
  // The named files come first, in the order the cards first name them, then the menu sounds in
  // byte order, capitals before small letters. gameJson keeps the order it is given, so a change
  // of order here breaks the comparisons.
  std::vector<PageFile> files = {{"music/theme.mp3", "MP3 bytes"},
                                 {"sounds/door.wav", "RIFF door"},
                                 {"b.wav", "RIFF b"}};
  for (const char* s : {"JAWS.wav", "NVDA.wav", "SAPI.wav", "WE.wav", "arrows.wav", "enter.wav"})
    files.emplace_back(std::string("sounds/menu/") + s, folder.read(std::string("sounds/menu/") + s));
  return files;
}

TEST(AuthorExport, APlayerPageHoldsTheCompiledGameItsMediaAndTheMenuSounds) {
  GameFolder folder, web;
  writeGame(folder);
  web.write("vantorel-web.html", kTemplate);
  // Without --output the page goes into the game's folder and is named after the title. ':' and
  // '/' do not stay in the file name, so Dragon: Return/2 gives Dragon Return 2.html, while the
  // JSON keeps the title as written.
  const ToolRun r = tool({"export", folder.dir(), "--runtime", web.path("vantorel-web.html")});
  // The folder lacks two of the files the game names: the page is written
  // all the same.
  EXPECT_EQ(r.status, 1) << r.err;
  ASSERT_TRUE(folder.has("Dragon Return 2.html")) << r.out << r.err;
  const std::string page = folder.read("Dragon Return 2.html");

  // With no runtime bytes in front, compiledBytes gives the game section alone, which is what the
  // page holds under the name vantorel.
  std::vector<PageFile> files = {
      {"vantorel", *gamefile::compiledBytes(std::string(), cardLines(folder.read("cards.txt")))}};
  for (PageFile& f : mediaFiles(folder)) files.push_back(std::move(f));
  EXPECT_EQ(jsonOf(page), gameJson("Dragon: Return/2", files));
  // Filling the template again with the page's own JSON must give the same page, so nothing
  // outside the element was touched.
  EXPECT_EQ(*fillTemplate(kTemplate, jsonOf(page)), page);
  EXPECT_NE(r.out.find("3 sound and music files the game names"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("6 menu sounds"), std::string::npos) << r.out;

  // Told in the very words of check.
  const ToolRun checked = tool({"check", folder.dir()});
  std::istringstream found(checked.out);
  int told = 0;
  for (std::string l; std::getline(found, l);) {
    if (l.find("gone.wav") == std::string::npos && l.find("outside.wav") == std::string::npos)
      continue;
    EXPECT_NE(r.out.find(l + "\n"), std::string::npos) << l << "\n" << r.out;
    ++told;
  }
  // Without this count the loop would also pass if check mentioned neither file.
  EXPECT_EQ(told, 2) << checked.out;
  EXPECT_NE(r.err.find("the page lacks 2 files"), std::string::npos) << r.err;
}

TEST(AuthorExport, ATestingPageHoldsCardsTxtAsItIsAndNoCompiledGame) {
  GameFolder folder, web;
  writeGame(folder);
  // The blank lines and the byte 0xE9, which is not valid UTF-8 here, could be lost or changed if
  // the text were split into lines and written anew. Base64 can carry any byte, so the stored file
  // must arrive unaltered.
  folder.write("cards.txt", folder.read("cards.txt") + "\r\n\r\nText=kept as stored\xe9\r\n");
  web.write("page.html", kTemplate);
  const ToolRun r = tool({"export", "--testing", "--runtime", web.path("page.html"), "--output",
                          web.path("testing.html"), folder.path("cards.txt")});
  EXPECT_EQ(r.status, 1) << r.err;
  std::vector<PageFile> files = {{"cards.txt", folder.read("cards.txt")}};
  for (PageFile& f : mediaFiles(folder)) files.push_back(std::move(f));
  EXPECT_EQ(jsonOf(web.read("testing.html")), gameJson("Dragon: Return/2", files));
}

TEST(AuthorExport, ACompiledGameGivesThePageItsGameSection) {
  GameFolder folder, web;
  folder.cards({"Title=Hall", "Card=Gate", "Text=A gate.", "Option1=Leave", "Action1=[Start][End]"});
  // Known content, so that the test can cut it off again: the first 13 bytes of Output.exe are
  // this runtime, and the rest is the game section.
  folder.write("dd.dat", "runtime bytes");
  web.write("page.html", kTemplate);
  ASSERT_EQ(tool({"compile", folder.dir()}).status, 0);
  const ToolRun r = tool({"export", "--runtime", web.path("page.html"), "--output",
                          web.path("hall.html"), folder.path("Output.exe")});
  // No menu sounds in the folder: said, and the page still written.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("has no sounds/menu folder"), std::string::npos) << r.out;
  const std::string compiled = folder.read("Output.exe");
  EXPECT_EQ(jsonOf(web.read("hall.html")),
            gameJson("Hall", {{"vantorel", compiled.substr(std::string("runtime bytes").size())}}));

  // Its testing page gets the lines back as a cards.txt.
  tool({"export", "--testing", "--runtime", web.path("page.html"), "--output",
        web.path("testing.html"), folder.path("Output.exe")});
  // The lines taken out of the compiled game must make up the very cards.txt it was compiled from,
  // byte for byte.
  EXPECT_EQ(jsonOf(web.read("testing.html")), gameJson("Hall", {{"cards.txt", folder.read("cards.txt")}}));
}

TEST(AuthorExport, AGameWithoutATitleIsNamedAfterItsFolder) {
  GameFolder work, web;
  // The folder name takes the place of the missing title. '<' and '>' are left out of the file
  // name, giving My Game.html, while the JSON keeps both, with '<' escaped.
  const std::string dir = work.path("My <Game>");
  fs::create_directories(dir + "/sounds");
  fs::copy(VT_DIST_DIR "/sounds", dir + "/sounds", fs::copy_options::recursive);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the tool reads it.
  std::ofstream(dir + "/cards.txt") << "Card=Gate\r\nText=A gate.\r\nOption1=Leave\r\n"
                                       "Action1=[Start][End]\r\n";
  web.write("page.html", kTemplate);
  const ToolRun r = tool({"export", "--runtime", web.path("page.html"), dir});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string page = test::readFile(dir + "/My Game.html");
  EXPECT_NE(jsonOf(page).find(R"({"name":"My \u003cGame>","files":[["vantorel",)"),
            std::string::npos)
      << jsonOf(page).substr(0, 80);
}

TEST(AuthorExport, WithoutANamedRuntimeThePageAskedForIsTakenFromBesideTheTool) {
  GameFolder folder;
  writeGame(folder);
  // The folder of the running test program. It must not hold these pages itself, or the exports
  // would find a template and the test would fail.
  const std::string beside = platform::posix::PosixFiles().executableFolder();
  const struct {
    std::vector<std::string> flags;
    std::string page;
  } cases[] = {{{}, "/web/vantorel-web.html"}, {{"--jspi"}, "/web/vantorel-web-jspi.html"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    std::vector<std::string> args{"export"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    args.push_back(folder.dir());
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, 1);
    // Status 1 is also what a page with absent sounds gives, so the message has to settle it. The
    // blank after the name makes sure the path ends there.
    EXPECT_NE(r.err.find("no web runtime " + beside + c.page + " "), std::string::npos) << r.err;
  }
  // The smaller page is one the tool finds: naming a template as well is refused.
  EXPECT_NE(tool({"export", "--jspi", "--runtime", folder.path("cards.txt"), folder.dir()}).status, 0);
}

TEST(AuthorExport, ARefusedExportLeavesThePageItWouldReplaceAsItWas) {
  GameFolder folder, web;
  writeGame(folder);
  web.write("good.html", kTemplate);
  web.write("none.html", "<html><body>no game here</body></html>");
  web.write("two.html", kTemplate + kTemplate);
  folder.write("old.html", "the page of yesterday");
  const struct {
    std::string what, runtime, output, said;
  } cases[] = {
      {"a page without the game element", web.path("none.html"), folder.path("old.html"),
       "is no page of the web runtime: it holds no game element"},
      {"a page with two", web.path("two.html"), folder.path("old.html"),
       "is no page of the web runtime: it holds more than one game element"},
      {"no template", web.path("missing.html"), folder.path("old.html"), "no web runtime"},
      {"the template as output", web.path("good.html"), web.path("good.html"),
       "which the page would replace"},
      {"the game file as output", web.path("good.html"), folder.path("cards.txt"),
       "which the page would replace"},
  };
  // All three files are compared after each row, not just the one the row aims at, since a refusal
  // must leave every one of them alone.
  const std::string cards = folder.read("cards.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun r = tool({"export", "--runtime", c.runtime, "--output", c.output, folder.dir()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(folder.read("old.html"), "the page of yesterday");
    EXPECT_EQ(web.read("good.html"), kTemplate);
    EXPECT_EQ(folder.read("cards.txt"), cards);
  }
  // A page written over an old one replaces it whole, and leaves nothing
  // else behind.
  const std::vector<std::string> before = namesIn(folder.dir());
  tool({"export", "--runtime", web.path("good.html"), "--output", folder.path("old.html"),
        folder.dir()});
  // The old text held no element, so finding it at the template's offset shows that the page was
  // replaced from the start.
  EXPECT_EQ(folder.read("old.html").find(kElement), kTemplate.find(kElement));
  EXPECT_EQ(namesIn(folder.dir()), before);
}

}  // namespace
}  // namespace vt::author
