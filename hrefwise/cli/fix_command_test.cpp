// hrefwise-cli fix run as a user runs it, on small folder trees.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "hrefwise/cli/cli_test_run.h"
#include "hrefwise/cli/json_reader.h"
#include "hrefwise/cli/json_writer.h"
#include "hrefwise/cli/sha256.h"
#include "shared/fs/temp_tree.h"
#include "shared/text/wide_text.h"

namespace hrefwise::cli {
namespace {

using testing::Cli;
using testing::CliRun;
using testing::ShellQuote;

std::string Utf16(std::string_view ascii, bool bigEndian) {
  std::string out = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
  for (char c : ascii) {
    out.push_back(bigEndian ? '\0' : c);
    out.push_back(bigEndian ? c : '\0');
  }
  return out;
}

class FixCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.Write("site/index.htm",
                           "<a href=\"page.htm\">ok</a> <a href=\"gone.htm\">gone</a>\n"
                           "<img src=old/pic.gif>"));
    ASSERT_TRUE(tree.Write("site/sub/pic.gif", "GIF89a"));
    ASSERT_TRUE(tree.Write("site/page.htm", "<a href=index.htm>home</a>"));
  }
  std::string Site() const { return ShellQuote(tree.Path("site")); }

  shared::fs::TempTree tree;
};

TEST_F(FixCommandTest, ScanningAndRewritingWithoutChangesKeepsEveryByte) {
  // Sound links only, or broken ones left as they are, in 8-bit and both UTF-16 orders.
  const std::string page = "<a href=\"b.htm\">b</a><img src='nothere.gif'><a href=x.htm>x</a>";
  ASSERT_TRUE(tree.Write("same/a.htm", page));
  ASSERT_TRUE(tree.Write("same/b.htm", Utf16(page, false)));
  ASSERT_TRUE(tree.Write("same/c.htm", Utf16(page, true)));
  ASSERT_TRUE(tree.Write("same/s.css", "body { background: url(\"none.gif\") }"));
  const CliRun run = Cli("fix --quiet --no-backup " + ShellQuote(tree.Path("same")));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(tree.Read("same/a.htm"), page);
  EXPECT_EQ(tree.Read("same/b.htm"), Utf16(page, false));
  EXPECT_EQ(tree.Read("same/c.htm"), Utf16(page, true));
  EXPECT_EQ(tree.Read("same/s.css"), "body { background: url(\"none.gif\") }");
  EXPECT_NE(run.out.find("Processing \"" + tree.Path("same/c.htm") + "\" ("), std::string::npos);
}

TEST_F(FixCommandTest, FixesWithTheTreatmentsAndKeepsBackups) {
  // --sync only flushes what was written at the end: the same output, the same files.
  const CliRun run = Cli("fix --quiet --sync --text-links=text --image-urls=empty " + Site());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(tree.Read("site/index.htm"), "<a href=\"page.htm\">ok</a> gone\n<img src=sub/pic.gif>");
  EXPECT_EQ(tree.Read("site/index.htm.bak"),
            "<a href=\"page.htm\">ok</a> <a href=\"gone.htm\">gone</a>\n<img src=old/pic.gif>");
  // A page that comes out as it was is left alone, without a backup.
  EXPECT_EQ(tree.Read("site/page.htm"), "<a href=index.htm>home</a>");
  EXPECT_FALSE(tree.Exists("site/page.htm.bak"));
  EXPECT_FALSE(tree.Exists("site/sub/pic.gif.bak"));
  const std::string last = run.out.substr(run.out.rfind("Done ("));
  EXPECT_EQ(last, "Done (2 of 2 URL(s) processed successfully)\n");
}

// A folder given as itself and through a link, and a page beside a link to it: each file
// is listed once, so it is rewritten once and its backup holds its original bytes.
TEST_F(FixCommandTest, AFileReachedThroughTwoPathsIsRewrittenOnce) {
  const std::string top = "<a href=\"r_c.htm\">r</a>";
  const std::string inner = "<a href=\"a.htm\">a</a>";
  ASSERT_TRUE(tree.Write("dup/a.htm", top));
  ASSERT_TRUE(tree.Write("dup/c/r_c.htm", inner));
  ASSERT_TRUE(tree.Link("dup/alias.htm", "a.htm"));
  ASSERT_TRUE(tree.Link("duplink", "dup"));
  const CliRun run =
      Cli("fix --quiet " + ShellQuote(tree.Path("dup")) + " " + ShellQuote(tree.Path("duplink")) +
          " " + ShellQuote(tree.Path("duplink/a.htm")));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(tree.Read("dup/a.htm"), "<a href=\"c/r_c.htm\">r</a>");
  EXPECT_EQ(tree.Read("dup/a.htm.bak"), top);
  EXPECT_EQ(tree.Read("dup/c/r_c.htm"), "<a href=\"../a.htm\">a</a>");
  EXPECT_EQ(tree.Read("dup/c/r_c.htm.bak"), inner);
  EXPECT_FALSE(tree.Exists("dup/alias.htm.bak"));
  EXPECT_EQ(run.out.find(tree.Path("duplink")), std::string::npos) << run.out;
}

// A second run keeps the backups of the first (the user's originals) for every file it
// leaves as it is, and reports it as the first did; a file it changes again gets the
// text before the run as its backup.
TEST_F(FixCommandTest, ASecondRunKeepsTheOriginalsOfFilesItDoesNotChange) {
  const std::string first = "<a href=\"t.htm\">x</a>";
  const std::string other = "<img src=\"t.gif\"><a href=\"m/t.htm\">y</a>";
  ASSERT_TRUE(tree.Write("bk/m/t.htm", "<p>"));
  ASSERT_TRUE(tree.Write("bk/m/t.gif", "GIF89a"));
  ASSERT_TRUE(tree.Write("bk/i.htm", first));
  ASSERT_TRUE(tree.Write("bk/j.htm", other));
  const std::string folder = ShellQuote(tree.Path("bk"));
  const CliRun run = Cli("fix --quiet " + folder);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(tree.Read("bk/i.htm"), "<a href=\"m/t.htm\">x</a>");
  EXPECT_EQ(tree.Read("bk/i.htm.bak"), first);
  EXPECT_EQ(tree.Read("bk/j.htm.bak"), other);
  EXPECT_FALSE(tree.Exists("bk/m/t.htm.bak"));
  // j.htm is edited between the runs: a link gone again.
  const std::string edited = "<img src=\"m/t.gif\"><a href=\"t.htm\">y</a>";
  ASSERT_TRUE(tree.Write("bk/j.htm", edited));
  const CliRun again = Cli("fix " + folder);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(tree.Read("bk/i.htm.bak"), first);
  EXPECT_EQ(tree.Read("bk/j.htm"), "<img src=\"m/t.gif\"><a href=\"m/t.htm\">y</a>");
  EXPECT_EQ(tree.Read("bk/j.htm.bak"), edited);
  EXPECT_FALSE(tree.Exists("bk/m/t.htm.bak"));
  // Every handled file is still listed as processed; the count is the records'.
  for (const char* name : {"i.htm", "j.htm", "m/t.htm"}) {
    EXPECT_NE(again.out.find("Processing \"" + tree.Path("bk/") + name + "\" ("), std::string::npos)
        << name << again.out;
  }
  EXPECT_TRUE(again.out.ends_with("Done (1 of 1 URL(s) processed successfully)\n")) << again.out;
  // Reverto gives back the original of i.htm and the text before the second run of j.htm.
  ASSERT_EQ(std::system((std::string("'") + REVERTO_CLI_PATH + "' " + folder + " >/dev/null").c_str()), 0);
  EXPECT_EQ(tree.Read("bk/i.htm"), first);
  EXPECT_EQ(tree.Read("bk/j.htm"), edited);
}

// A page listed under two names of one file (hard links) is listed once: the name left
// out is told on standard error, and so is, after the run, that the other name keeps the
// old text (the file is rewritten by a rename under its listed name).
TEST_F(FixCommandTest, AHardLinkedPageIsListedOnceAndItsOtherNameIsTold) {
  ASSERT_TRUE(tree.Write("hl/m/t.htm", "<p>"));
  ASSERT_TRUE(tree.Write("hl/a/p.htm", "<a href=\"t.htm\">x</a>"));
  ASSERT_TRUE(tree.MakeFolder("hl/b"));
  std::error_code error;
  std::filesystem::create_hard_link(tree.Path("hl/a/p.htm"), tree.Path("hl/b/p.htm"), error);
  ASSERT_FALSE(error) << error.message();
  const std::string first = tree.Path("hl/a/p.htm");
  const std::string second = tree.Path("hl/b/p.htm");
  const std::string err = tree.Path("err.txt");
  const CliRun scan = Cli("scan --quiet --json " + ShellQuote(tree.Path("hl")), err);
  const auto json = ParseJson(scan.out);
  ASSERT_TRUE(json.has_value()) << scan.out;
  EXPECT_EQ(json->Find("files")->items.size(), 2u);  // the list itself is as before
  const std::string listedOnce =
      second + " is the same file as " + first + "; listed once\n";
  EXPECT_EQ(tree.Read("err.txt"), "hrefwise-cli scan: " + listedOnce);
  const CliRun fix = Cli("fix --quiet " + ShellQuote(tree.Path("hl")), err);
  EXPECT_EQ(fix.status, 0) << fix.out;
  EXPECT_EQ(tree.Read("hl/a/p.htm"), "<a href=\"../m/t.htm\">x</a>");
  EXPECT_EQ(tree.Read("hl/b/p.htm"), "<a href=\"t.htm\">x</a>");
  EXPECT_EQ(tree.Read("err.txt"),
            "hrefwise-cli fix: " + listedOnce + "hrefwise-cli fix: " + first +
                " has 1 other name(s) (hard links), which keep its old text: only this name "
                "was rewritten\n");
  // The other name is now the backup's: check lists the backup and tells it.
  Cli("check " + ShellQuote(tree.Path("hl")), err);
  EXPECT_EQ(tree.Read("err.txt"), "hrefwise-cli check: " + second + " is the same file as " +
                                      first + ".bak; listed once\n");
}

TEST_F(FixCommandTest, JsonOutputAddsTheProcessingMembers) {
  const CliRun run = Cli("fix --quiet --json --no-backup " + Site());
  EXPECT_EQ(run.status, 0);
  const auto json = ParseJson(run.out);
  ASSERT_TRUE(json.has_value()) << run.out;
  // One object and nothing else: no blank line after it, as scan --json ends.
  EXPECT_TRUE(run.out.ends_with("\n}\n") && !run.out.ends_with("\n\n")) << run.out;
  EXPECT_EQ(json->Find("processingLog")->items.size(), 2u);
  EXPECT_EQ(json->Find("processingStatus")->text, "Done (2 of 2 URL(s) processed successfully)");
  EXPECT_EQ(json->Find("processed")->number, 2);
  EXPECT_EQ(json->Find("plan")->items.size(), 3u);
  EXPECT_FALSE(tree.Exists("site/index.htm.bak"));
}

TEST_F(FixCommandTest, PlanWithAnEditedRecordIsWrittenAsEdited) {
  const CliRun scan = Cli("scan --quiet --json " + Site());
  ASSERT_EQ(scan.status, 1);
  auto json = ParseJson(scan.out);
  ASSERT_TRUE(json.has_value());
  // Give the broken link a new target, as the results page would.
  std::string plan = scan.out;
  std::string edited;
  AppendJsonString(edited, "caf\xE9.htm");  // a byte that is not UTF-8 travels as \udce9
  const auto at = plan.find("\"gone.htm\", \"newText\": \"\"");
  ASSERT_NE(at, std::string::npos) << plan;
  plan.replace(at, std::string("\"gone.htm\", \"newText\": \"\"").size(),
               "\"gone.htm\", \"newText\": " + edited);
  ASSERT_TRUE(tree.Write("plan.json", plan));
  const CliRun fix = Cli("fix --quiet --plan=" + ShellQuote(tree.Path("plan.json")) + " " + Site());
  EXPECT_EQ(fix.status, 0) << fix.out;
  EXPECT_EQ(tree.Read("site/index.htm"),
            "<a href=\"page.htm\">ok</a> <a href=\"caf\xE9.htm\">gone</a>\n<img src=sub/pic.gif>");
}

TEST_F(FixCommandTest, PlanRefusesChangedFilesAndUnfitPlans) {
  const CliRun scan = Cli("scan --quiet --json " + Site());
  ASSERT_TRUE(tree.Write("plan.json", scan.out));
  ASSERT_TRUE(tree.Write("site/page.htm", "<a href=index.htm>home, changed</a>"));
  const std::string err = tree.Path("err.txt");
  const CliRun fix =
      Cli("fix --quiet --plan=" + ShellQuote(tree.Path("plan.json")) + " " + Site(), err);
  EXPECT_EQ(fix.status, 1);
  EXPECT_EQ(tree.Read("site/page.htm"), "<a href=index.htm>home, changed</a>");
  EXPECT_FALSE(tree.Exists("site/page.htm.bak"));
  EXPECT_NE(tree.Read("err.txt")->find("hrefwise-cli fix: " + tree.Path("site/page.htm") +
                                       ": changed since the plan\n"),
            std::string::npos)
      << *tree.Read("err.txt");
  EXPECT_TRUE(tree.Exists("site/index.htm.bak"));  // the others are processed

  // Paths that build another list, and records that do not fit: nothing is written.
  shared::fs::TempTree other;
  ASSERT_TRUE(other.Write("x.htm", "<a href=a.htm>"));
  EXPECT_EQ(Cli("fix --quiet --plan=" + ShellQuote(tree.Path("plan.json")) + " " +
                ShellQuote(other.Path("x.htm")))
                .status,
            2);
  std::string unfit = scan.out;
  const auto at = unfit.find("\"valuePos\": ");
  unfit.replace(at, 12, "\"valuePos\": 9999");
  ASSERT_TRUE(tree.Write("unfit.json", unfit));
  EXPECT_EQ(Cli("fix --quiet --plan=" + ShellQuote(tree.Path("unfit.json")) + " " + Site()).status,
            2);
  EXPECT_EQ(
      Cli("fix --quiet --plan=" + ShellQuote(tree.Path("missing.json")) + " " + Site()).status, 2);
  EXPECT_EQ(other.Read("x.htm"), "<a href=a.htm>");
  EXPECT_FALSE(other.Exists("x.htm.bak"));
}

// A record whose range an editor ran on to the closing quote of the next value would have
// the markup between deleted: the plan is unreadable and nothing is written.
TEST_F(FixCommandTest, PlanRefusesARecordRunOnPastItsValue) {
  shared::fs::TempTree pl;
  const std::string page =
      "<html><a href=\"a.htm\">A</a> <img src=\"x.gif\"> <a href=\"b.htm\">B</a>\n";
  ASSERT_TRUE(pl.Write("img/x.gif", "GIF8\n"));
  ASSERT_TRUE(pl.Write("index.htm", page));
  std::string plan = Cli("scan --quiet --json " + ShellQuote(pl.Root())).out;
  const std::string place = "\"valuePos\": 37, \"valueLength\": 7";
  const auto at = plan.find(place);
  ASSERT_NE(at, std::string::npos) << plan;
  plan.replace(at, place.size(), "\"valuePos\": 37, \"valueLength\": 24");
  ASSERT_TRUE(tree.Write("edited.json", plan));
  const std::string err = tree.Path("err.txt");
  const CliRun fix = Cli(
      "fix --quiet --plan=" + ShellQuote(tree.Path("edited.json")) + " " + ShellQuote(pl.Root()),
      err);
  EXPECT_EQ(fix.status, 2);
  EXPECT_NE(tree.Read("err.txt").value_or("").find("does not fit its file " + pl.Path("index.htm")),
            std::string::npos)
      << tree.Read("err.txt").value_or("");
  EXPECT_EQ(pl.Read("index.htm"), page);
  EXPECT_FALSE(pl.Exists("index.htm.bak"));
}

TEST_F(FixCommandTest, PlanNamesFilesEmptiedSinceItWasMadeAndRefusesAListWithoutARemovedOne) {
  ASSERT_TRUE(tree.Write("site/removed.htm", "<a href=gone.htm>"));
  ASSERT_TRUE(tree.Write("site/emptied.htm", "<a href=gone.htm>"));
  const CliRun scan = Cli("scan --quiet --json " + Site());
  ASSERT_TRUE(tree.Write("plan.json", scan.out));
  ASSERT_TRUE(tree.Write("site/emptied.htm", ""));
  const std::string err = tree.Path("err.txt");
  const CliRun fix =
      Cli("fix --quiet --plan=" + ShellQuote(tree.Path("plan.json")) + " " + Site(), err);
  EXPECT_EQ(fix.status, 1);
  EXPECT_NE(tree.Read("err.txt").value_or("").find(tree.Path("site/emptied.htm") + ": "),
            std::string::npos);
  EXPECT_EQ(tree.Read("site/emptied.htm"), "");
  EXPECT_TRUE(tree.Exists("site/index.htm.bak"));  // the others are processed

  // Without the removed file the PATHs build another list than the plan's.
  ASSERT_TRUE(shared::fs::RemoveTree(tree.Path("site/removed.htm")));
  ASSERT_TRUE(tree.Write("site/emptied.htm", "<a href=gone.htm>"));
  ASSERT_TRUE(shared::fs::RemoveTree(tree.Path("site/index.htm.bak")));
  EXPECT_EQ(Cli("fix --quiet --plan=" + ShellQuote(tree.Path("plan.json")) + " " + Site()).status,
            2);
  EXPECT_FALSE(tree.Exists("site/index.htm.bak"));
}

// A plan is outside input: it never chooses the files to write. Without PATHs it is not
// read, and one whose list the PATHs do not give exactly, or whose paths are not absolute
// and normal, writes nothing.
TEST_F(FixCommandTest, PlanWritesOnlyTheFilesThePathsGive) {
  shared::fs::TempTree elsewhere;
  ASSERT_TRUE(elsewhere.Write("page.htm", "<a href=gone.htm>x</a>"));
  ASSERT_TRUE(tree.Write("plan.json",
                         Cli("scan --quiet --json " + ShellQuote(elsewhere.Path("page.htm"))).out));
  const std::string err = tree.Path("err.txt");
  EXPECT_EQ(
      Cli("fix --quiet --text-links=text --plan=" + ShellQuote(tree.Path("plan.json")), err).status,
      2);
  EXPECT_NE(tree.Read("err.txt").value_or("").find("no PATH given"), std::string::npos);
  EXPECT_EQ(Cli("fix --quiet --text-links=text --plan=" + ShellQuote(tree.Path("plan.json")) + " " +
                Site())
                .status,
            2);
  EXPECT_EQ(elsewhere.Read("page.htm"), "<a href=gone.htm>x</a>");
  EXPECT_FALSE(elsewhere.Exists("page.htm.bak"));

  // The same list named through "..": unreadable, though it names the same file.
  const std::string plan = Cli("scan --quiet --json " + Site()).out;
  const std::string site = tree.Path("site");
  std::string dotted = plan;
  const std::string roundabout = site + "/../site";
  for (std::string::size_type at = 0; (at = dotted.find(site + "/", at)) != std::string::npos;
       at += roundabout.size()) {
    dotted.replace(at, site.size(), roundabout);
  }
  ASSERT_TRUE(tree.Write("dotted.json", dotted));
  EXPECT_EQ(Cli("fix --quiet --plan=" + ShellQuote(tree.Path("dotted.json")) + " " + Site()).status,
            2);
  EXPECT_FALSE(tree.Exists("site/index.htm.bak"));
}

// A plan of as many files as the scan refuses is refused with the scan's own line.
TEST_F(FixCommandTest, PlanIsHeldToTheScansFileLimit) {
  const std::string folder = tree.Path("many");
  std::string json = "{\"files\": [";
  std::string entries;
  for (int i = 0; i <= 65535; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "many/f%05d.htm", i);
    ASSERT_TRUE(tree.Write(name, ""));
    const std::string separator = i == 0 ? "" : ", ";
    json += separator + "\"" + tree.Path(name) + "\"";
    entries += separator + "{\"path\": \"" + tree.Path(name) + "\", \"size\": 0, \"sha256\": \"" +
               Sha256Hex("") + "\"}";
  }
  json += "], \"savedFrom\": [], \"records\": [], \"log\": [], \"status\": \"Done\", \"plan\": [" +
          entries + "]}";
  ASSERT_TRUE(tree.Write("plan.json", json));
  const CliRun scanned = Cli("fix --quiet " + ShellQuote(folder), tree.Path("scanned.txt"));
  const CliRun planned =
      Cli("fix --quiet --plan=" + ShellQuote(tree.Path("plan.json")) + " " + ShellQuote(folder),
          tree.Path("planned.txt"));
  EXPECT_EQ(scanned.status, 2);
  EXPECT_EQ(planned.status, 2);
  const std::string line = tree.Read("scanned.txt").value_or("");
  EXPECT_NE(line.find("exceeds the maximum allowed!"), std::string::npos) << line;
  EXPECT_EQ(tree.Read("planned.txt"), line);
}

// The modern link kinds through scan -> plan -> fix, with both choices for the links
// that stay broken, in an 8-bit and a UTF-16 page.
TEST_F(FixCommandTest, ModernLinksTravelThroughPlansAndTakeTheOtherUrlsChoice) {
  const std::string page =
      "<meta http-equiv=refresh content=\"0; url=away.htm\">"
      "<img srcset=\"pic.gif 1x, lost.gif 2x, sub/pic.gif 3x\" src=sub/pic.gif>"
      "<video poster=lost.jpg></video><p style=\"background:url('pic.gif')\">"
      "<style>@import 'lost.css';</style>";
  const std::string repaired =
      "<meta http-equiv=refresh content=\"0; url=away.htm\">"
      "<img srcset=\"sub/pic.gif 1x, lost.gif 2x, sub/pic.gif 3x\" src=sub/pic.gif>"
      "<video poster=lost.jpg></video><p style=\"background:url('sub/pic.gif')\">"
      "<style>@import 'lost.css';</style>";
  const std::string emptied =
      "<img srcset=\"sub/pic.gif 1x, sub/pic.gif 3x\" src=sub/pic.gif>"
      "<video poster=\"\"></video><p style=\"background:url('sub/pic.gif')\">"
      "<style>@import '';</style>";
  for (const bool wide : {false, true}) {
    const auto encode = [&](const std::string& text) { return wide ? Utf16(text, false) : text; };
    for (const bool empty : {false, true}) {
      ASSERT_TRUE(tree.Write("site/index.htm", encode(page)));
      const CliRun scan = Cli("scan --quiet --json --modern-links " + Site());
      ASSERT_EQ(scan.status, 1);
      for (const char* kind :
           {"\"srcset\"", "\"attribute\"", "\"style-attribute\"", "\"refresh\"", "\"import\""}) {
        EXPECT_NE(scan.out.find(std::string("\"kind\": ") + kind), std::string::npos) << kind;
      }
      ASSERT_TRUE(tree.Write("plan.json", scan.out));
      const CliRun fix =
          Cli("fix --quiet --no-backup --plan=" + ShellQuote(tree.Path("plan.json")) +
              (empty ? " --other-urls=empty " : " --other-urls=leave ") + Site());
      EXPECT_EQ(fix.status, 0) << fix.out;
      EXPECT_EQ(tree.Read("site/index.htm"), encode(empty ? emptied : repaired));
    }
  }
  // Without the option the scan finds none of them and fix leaves them all.
  ASSERT_TRUE(tree.Write("site/index.htm", page));
  EXPECT_EQ(Cli("scan --quiet --json " + Site()).out.find("\"kind\": \"srcset\""),
            std::string::npos);
}

TEST_F(FixCommandTest, PlanKindsAreOptionalAndCheckedAgainstTheBytes) {
  const std::string page = "<meta name=x content=\"0; url=lost.htm\"><img srcset=\"lost.gif\">";
  ASSERT_TRUE(tree.Write("site/index.htm", page));
  const CliRun scan = Cli("scan --quiet --json --modern-links " + Site());
  ASSERT_EQ(scan.status, 1);
  // A plan of before kinds: every record is classic, and a srcset record is then left
  // by --other-urls (its tag's name chooses, and IMG leaves it).
  std::string old = scan.out;
  for (std::size_t at; (at = old.find(", \"kind\": ")) != std::string::npos;) {
    old.erase(at, old.find('}', at) - at);
  }
  ASSERT_TRUE(tree.Write("old.json", old));
  EXPECT_EQ(Cli("fix --quiet --no-backup --other-urls=empty --plan=" +
                ShellQuote(tree.Path("old.json")) + " " + Site())
                .status,
            0);
  EXPECT_EQ(tree.Read("site/index.htm"), page);
  // A kind that the bytes do not bear out, or one that is unknown: nothing is written.
  for (const char* kind : {"\"refresh\"", "\"style-attribute\"", "\"bogus\"", "7"}) {
    std::string forged = scan.out;
    const auto at = forged.find("\"kind\": \"srcset\"");
    ASSERT_NE(at, std::string::npos) << forged;
    forged.replace(at, std::string("\"kind\": \"srcset\"").size(),
                   std::string("\"kind\": ") + kind);
    ASSERT_TRUE(tree.Write("forged.json", forged));
    EXPECT_EQ(Cli("fix --quiet --other-urls=empty --plan=" + ShellQuote(tree.Path("forged.json")) +
                  " " + Site())
                  .status,
              2)
        << kind;
    EXPECT_EQ(tree.Read("site/index.htm"), page);
  }
}

TEST_F(FixCommandTest, NamesEveryFilePassedOverWithItsReason) {
  // The backup name of index.htm is a folder; empty.htm has nothing to rewrite.
  ASSERT_TRUE(tree.MakeFolder("site/index.htm.bak"));
  ASSERT_TRUE(tree.Write("site/empty.htm", ""));
  const std::string err = tree.Path("err.txt");
  const CliRun fix = Cli("fix --quiet " + Site(), err);
  EXPECT_EQ(fix.status, 1);
  const std::string index = tree.Path("site/index.htm");
  const std::string empty = tree.Path("site/empty.htm");
  std::string expected = "hrefwise-cli fix: " + empty + ": empty file\n" +
                         "hrefwise-cli fix: " + index + ": backup name is a folder\n";
  const std::string messages = tree.Read("err.txt").value_or("");
  EXPECT_NE(messages.find(expected), std::string::npos) << messages;
  EXPECT_NE(fix.out.find("\n\"" + index + "\": backup name is a folder\n"), std::string::npos)
      << fix.out;
  EXPECT_EQ(tree.Read("site/index.htm")->substr(0, 19), "<a href=\"page.htm\">");

  const CliRun json = Cli("fix --quiet --json " + Site());
  EXPECT_NE(json.out.find("\"\\\"" + index + "\\\": backup name is a folder\""), std::string::npos)
      << json.out;
}

TEST_F(FixCommandTest, AFatalWriteErrorStillPrintsWhatWasDone) {
  // A limit on the size of files written (the shell's ulimit, with SIGXFSZ ignored so
  // that the write fails with EFBIG) stands for a full disk: the small pages are
  // rewritten, the last one, larger than the limit, cannot be.
  ASSERT_TRUE(tree.Write("site/zbig.htm", "<img src=old/pic.gif>" + std::string(8003, ' ')));
  for (bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    shared::fs::RemoveTree(tree.Path("site/index.htm.bak"));
    shared::fs::RemoveTree(tree.Path("site/page.htm.bak"));
    SetUp();  // the page as it was, to be rewritten again
    const std::string err = tree.Path("err.txt");
    const std::string limited = "trap '' XFSZ; ulimit -f 4; exec '" +
                                std::string(HREFWISE_CLI_PATH) + "' fix --quiet " +
                                (json ? "--json " : "") + Site() + " 2>'" + err + "'";
    const CliRun fix = testing::RunShell(limited);
    EXPECT_EQ(fix.status, 255);
    EXPECT_EQ(tree.Read("err.txt"), "Step7: Disk writing error!\n");
    EXPECT_TRUE(tree.Exists("site/index.htm.bak"));
    EXPECT_FALSE(tree.Exists("site/zbig.htm.bak"));
    EXPECT_EQ(tree.Read("site/zbig.htm")->size(), 8024u);
    const std::string big = tree.Path("site/zbig.htm");
    const std::string quote = json ? "\\\"" : "\"";  // JSON escapes the quotes
    EXPECT_NE(fix.out.find("Processing " + quote + big + quote + " (8024 bytes) ASCII"),
              std::string::npos)
        << fix.out;
    if (json) {
      EXPECT_NE(fix.out.find("\"processingStatus\": \"Press ESC to stop\""), std::string::npos)
          << fix.out;
      EXPECT_EQ(fix.out.back(), '\n');
      EXPECT_EQ(fix.out[fix.out.size() - 2], '}');
    } else {
      EXPECT_EQ(fix.out.find("URL(s) processed successfully"), std::string::npos);
    }
  }
}

// With several workers a fatal error lets the files being written end and starts no
// other: exactly the files the log lists are rewritten (with their backups), the one
// whose write failed keeps its bytes, and the others are untouched.
TEST_F(FixCommandTest, AFatalWriteErrorWithSeveralJobsLeavesExactlyTheLoggedFilesRewritten) {
  const std::string page = "<a href=\"gone.htm\">x</a>" + std::string(2000, ' ');
  for (int f = 0; f < 10; ++f) {
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(tree.Write("many/d" + std::to_string(f) + "/p" + std::to_string(i) + ".htm",
                             f == 4 && i == 10 ? page + std::string(8000, ' ') : page));
    }
  }
  const std::string limited = "trap '' XFSZ; ulimit -f 4; exec '" + std::string(HREFWISE_CLI_PATH) +
                              "' fix --quiet --text-links=empty --jobs=4 " +
                              ShellQuote(tree.Path("many")) + " 2>/dev/null";
  const CliRun run = testing::RunShell(limited);
  const std::string& out = run.out;
  EXPECT_EQ(run.status, 255);
  int logged = 0;
  for (int f = 0; f < 10; ++f) {
    for (int i = 0; i < 30; ++i) {
      const std::string name = "many/d" + std::to_string(f) + "/p" + std::to_string(i) + ".htm";
      const bool listed = out.find("Processing \"" + tree.Path(name) + "\"") != std::string::npos;
      logged += listed ? 1 : 0;
      if (f == 4 && i == 10) {
        EXPECT_TRUE(listed);  // the file whose write failed is named, and kept whole
        EXPECT_FALSE(tree.Exists(name + ".bak"));
        EXPECT_EQ(tree.Read(name)->size(), page.size() + 8000);
        continue;
      }
      EXPECT_EQ(tree.Exists(name + ".bak"), listed) << name;
      EXPECT_EQ(tree.Read(name) == page, !listed) << name;
    }
  }
  EXPECT_LT(logged, 300);
}

// UTF-8 text as a little-endian UTF-16 file.
std::string Utf16OfUtf8(std::string_view utf8) {
  std::string out = "\xFF\xFE";
  for (const char16_t unit : shared::text::WidenName(utf8)) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

// Names that hold what a URL or a value gives a meaning of its own, and a UTF-16 page
// naming UTF-8 files: sound links stay as they are, repairs lead to their files, and a
// check of the repaired tree finds nothing broken.
TEST_F(FixCommandTest, RepairsLeadToFilesWhoseNamesHoldUrlCharacters) {
  ASSERT_TRUE(tree.Write("nm/h#sh.htm", "<p>"));
  for (const char* name : {"qu?e.htm", "pc%41.htm", "q\"uote.htm", "sp ace.htm", "it's.htm",
                           "na\xC3\xAFve.htm", "\xE6\x97\xA5.htm"}) {
    ASSERT_TRUE(tree.Write(std::string("nm/moved/") + name, "<p>"));
  }
  ASSERT_TRUE(tree.Write("nm/caf\xC3\xA9.htm", "<p>"));
  ASSERT_TRUE(tree.Write("nm/\xE6\x9C\xAC.htm", "<p>"));
  const std::string index =
      "<a href=\"h%23sh.htm\">1</a><a href=\"qu%3Fe.htm\">2</a><a href=\"pc%2541.htm\">3</a>"
      "<a href=\"q%22uote.htm\">4</a><a href='it%27s.htm'>5</a><a href=sp%20ace.htm>6</a>";
  ASSERT_TRUE(tree.Write("nm/index.htm", index));
  const std::string wide =
      "<a href=\"caf\xC3\xA9.htm\">\xC3\xA9</a><a href=\"na\xC3\xAFve.htm\">n</a>"
      "<a href=\"%E6%97%A5.htm\">j</a><a href=\"\xE6\x9C\xAC.htm\">k</a>"
      "<a href=\"old/na\xC3\xAFve.htm?q=\xE6\x97\xA5\">q</a>";
  ASSERT_TRUE(tree.Write("nm/wide.htm", Utf16OfUtf8(wide)));
  const CliRun run =
      Cli("fix --quiet --no-backup --text-links=empty " + ShellQuote(tree.Path("nm")));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(tree.Read("nm/index.htm"),
            "<a href=\"h%23sh.htm\">1</a><a href=\"moved/qu%3Fe.htm\">2</a>"
            "<a href=\"moved/pc%2541.htm\">3</a><a href=\"moved/q%22uote.htm\">4</a>"
            "<a href='moved/it%27s.htm'>5</a><a href=\"moved/sp ace.htm\">6</a>");
  EXPECT_EQ(tree.Read("nm/wide.htm"),
            Utf16OfUtf8("<a href=\"caf\xC3\xA9.htm\">\xC3\xA9</a>"
                        "<a href=\"moved/na\xC3\xAFve.htm\">n</a>"
                        "<a href=\"moved/\xE6\x97\xA5.htm\">j</a>"
                        "<a href=\"\xE6\x9C\xAC.htm\">k</a>"
                        "<a href=\"moved/na\xC3\xAFve.htm?q=\xE6\x97\xA5\">q</a>"));
  const CliRun check = Cli("check " + ShellQuote(tree.Path("nm")));
  EXPECT_EQ(check.status, 0) << check.out;
  // Absolute repairs are file URLs with the same escapes.
  ASSERT_TRUE(tree.Write("abs/moved/q\"u?te.htm", "<p id=f>"));
  ASSERT_TRUE(tree.Write("abs/index.htm", "<a href=\"q%22u%3Fte.htm#f\">x</a>"));
  EXPECT_EQ(Cli("fix --quiet --no-backup --absolute-paths " + ShellQuote(tree.Path("abs"))).status,
            0);
  EXPECT_EQ(tree.Read("abs/index.htm"),
            "<a href=\"file://" + tree.Path("abs") + "/moved/q%22u%3Fte.htm#f\">x</a>");
  EXPECT_EQ(Cli("check " + ShellQuote(tree.Path("abs"))).status, 0);
}

// Names holding what a link reads as a separator, a scheme's colon or a character
// reference, or bytes that no character stands for: the repairs lead to the files for a
// rescan and for check, in a folder whose name holds a '\\' too.
TEST_F(FixCommandTest, RepairsLeadToFilesWhoseNamesHoldSeparatorsReferencesOrStrayBytes) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"back\\slash.htm", "back%5Cslash.htm"},
      {"amp&amp.htm", "amp%26amp.htm"},
      {"p|pe.htm", "p%7Cpe.htm"},
      {"c:d.htm", "c%3Ad.htm"},
      {"bad\xFF\xFE.htm", "bad%FF%FE.htm"},
      {"Q&A.htm", "Q%26A.htm"}};
  std::string index;
  std::string repaired;
  for (const auto& [name, escaped] : names) {
    ASSERT_TRUE(tree.Write("odd/moved/" + name, "<p>"));
    index += "<a href=\"old/" + escaped + "\">x</a>\n";
    repaired += "<a href=\"moved/" + escaped + "\">x</a>\n";
  }
  ASSERT_TRUE(tree.Write("odd/index.htm", index));
  ASSERT_TRUE(tree.Write("odd/wide.htm", Utf16OfUtf8(index)));
  ASSERT_TRUE(tree.Write("odd/we\\ird/a.htm", "<a href=\"b.htm\">b</a>"));
  ASSERT_TRUE(tree.Write("odd/we\\ird/b.htm", "<a href=\"a.htm\">a</a>"));
  const CliRun run = Cli("fix --quiet --no-backup " + ShellQuote(tree.Path("odd")));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(tree.Read("odd/index.htm"), repaired);
  EXPECT_EQ(tree.Read("odd/wide.htm"), Utf16OfUtf8(repaired));
  EXPECT_EQ(tree.Read("odd/we\\ird/a.htm"), "<a href=\"b.htm\">b</a>");
  const CliRun check = Cli("check " + ShellQuote(tree.Path("odd")));
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("0 broken, 0 case, 0 anchor, 0 outside in 0 file(s); 14 links checked"),
            std::string::npos)
      << check.out;
  const CliRun rescan = Cli("scan --quiet " + ShellQuote(tree.Path("odd")));
  EXPECT_EQ(rescan.status, 0) << rescan.out;
  // Absolute repairs are file URLs with the same escapes.
  ASSERT_TRUE(tree.Write("odd/index.htm", index));
  ASSERT_TRUE(tree.Write("odd/wide.htm", "<p>"));
  EXPECT_EQ(Cli("fix --quiet --no-backup --absolute-paths " + ShellQuote(tree.Path("odd"))).status,
            0);
  const std::string written = tree.Read("odd/index.htm").value_or("");
  EXPECT_NE(written.find("file://" + tree.Path("odd") + "/moved/back%5Cslash.htm\""),
            std::string::npos)
      << written;
  EXPECT_EQ(Cli("check " + ShellQuote(tree.Path("odd"))).status, 0);
}

// The texts a user gives are UTF-8 like every text of the program: a fixed URL of the
// options and a text edited into a plan reach a UTF-16 page as their characters, and a
// quote in them does not end the value.
TEST_F(FixCommandTest, GivenTextsReachAUtf16PageAsTheirCharacters) {
  ASSERT_TRUE(tree.Write("u16/img/\xC3\xA9t\xC3\xA9.gif", "GIF89a"));
  ASSERT_TRUE(tree.Write("u16/dossi\xC3\xA9/x\"y.htm", "<p>"));
  ASSERT_TRUE(
      tree.Write("u16/le.htm", Utf16OfUtf8("<img src=\"gone.gif\"><a href=\"x.htm\">x</a>")));
  const std::string image = tree.Path("u16/img/\xC3\xA9t\xC3\xA9.gif");
  const std::string options =
      "--quiet --no-backup --image-urls=replace --image-url=" + ShellQuote(image);
  const CliRun scan = Cli("scan --quiet --json " + ShellQuote(tree.Path("u16")));
  ASSERT_EQ(scan.status, 1) << scan.out;
  std::string plan = scan.out;
  const std::string found = "\"x.htm\", \"newText\": \"\"";
  const auto at = plan.find(found);
  ASSERT_NE(at, std::string::npos) << plan;
  plan.replace(at, found.size(), "\"x.htm\", \"newText\": \"dossi\xC3\xA9/x\\\"y.htm\"");
  ASSERT_TRUE(tree.Write("plan.json", plan));
  const CliRun fix = Cli("fix " + options + " --plan=" + ShellQuote(tree.Path("plan.json")) + " " +
                         ShellQuote(tree.Path("u16")));
  EXPECT_EQ(fix.status, 0) << fix.out;
  EXPECT_EQ(tree.Read("u16/le.htm"), Utf16OfUtf8("<img src=\"img/\xC3\xA9t\xC3\xA9.gif\">"
                                                 "<a href=\"dossi\xC3\xA9/x%22y.htm\">x</a>"));
  EXPECT_EQ(Cli("check " + ShellQuote(tree.Path("u16"))).status, 0);
}

TEST_F(FixCommandTest, UsageErrors) {
  for (const std::string& arguments :
       {std::string("fix"), "fix --text-links=bold " + Site(), "fix --image-urls= " + Site(),
        "fix --plan= " + Site(), "fix --other-urls=delete " + Site(),
        "fix " + ShellQuote(tree.Path("nothing-here"))}) {
    EXPECT_EQ(Cli(arguments).status, 2) << arguments;
  }
  EXPECT_FALSE(tree.Exists("site/index.htm.bak"));
}

}  // namespace
}  // namespace hrefwise::cli
