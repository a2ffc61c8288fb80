// hrefwise-cli fix on pages that are not plain files of the user: pages listed through
// symbolic links, read-only pages and pages of another user.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hrefwise/cli/cli_test_run.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

using testing::Cli;
using testing::CliRun;
using testing::ShellQuote;

// Every entry below `root`: a link as "-> target", a file as its bytes, a folder as "/".
std::map<std::string, std::string> Snapshot(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      entries[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "/";
    } else {
      std::FILE* file = std::fopen(entry.path().c_str(), "rb");
      std::string bytes;
      char buffer[4096];
      for (std::size_t n;
           file != nullptr && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        bytes.append(buffer, n);
      }
      if (file != nullptr) {
        std::fclose(file);
      }
      entries[name] = bytes;
    }
  }
  return entries;
}

int Reverto(const std::string& folder) {
  const std::string command =
      std::string("'") + REVERTO_CLI_PATH + "' " + ShellQuote(folder) + " >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A page listed only through a link beside it (the link sorts first, so the file itself is
// the same file and left out): the file is repaired where the link leads, once, with its
// backup beside it, and the link stays a link. A page reached through a link into another
// folder is passed over: its links were read from the link's folder, and repairs made for
// that folder would break it where it lies. reverto-cli gives the tree back byte for byte.
TEST(FixLinkedAndProtectedPagesTest, APageListedThroughALinkIsRepairedWhereItLeadsAndTheLinkStays) {
  shared::fs::TempTree tree;
  const std::string page = "<a href=\"r_c.htm\">x</a>\n";
  const std::string other = "<a href=\"r_c.htm\">y</a>\n";
  ASSERT_TRUE(tree.Write("d3/z.htm", page));
  ASSERT_TRUE(tree.Write("d3/c/r_c.htm", "<p>\n"));
  ASSERT_TRUE(tree.Link("d3/a.htm", "z.htm"));
  ASSERT_TRUE(tree.Write("elsewhere/y.htm", other));
  ASSERT_TRUE(tree.Link("d3/b.htm", "../elsewhere/y.htm"));
  const std::map<std::string, std::string> before = Snapshot(tree.Root());

  const shared::fs::TempTree scratch;
  const CliRun run = Cli("fix --quiet " + ShellQuote(tree.Root()), scratch.Path("err.txt"));
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_TRUE(IsLink(tree.Path("d3/a.htm")));
  EXPECT_TRUE(IsLink(tree.Path("d3/b.htm")));
  EXPECT_EQ(tree.Read("d3/z.htm"), "<a href=\"c/r_c.htm\">x</a>\n");
  EXPECT_EQ(tree.Read("d3/z.htm.bak"), page);
  EXPECT_FALSE(tree.Exists("d3/a.htm.bak"));
  EXPECT_EQ(tree.Read("elsewhere/y.htm"), other);
  EXPECT_FALSE(tree.Exists("elsewhere/y.htm.bak"));
  EXPECT_FALSE(tree.Exists("d3/b.htm.bak"));
  EXPECT_NE(scratch.Read("err.txt").value_or("").find("hrefwise-cli fix: " + tree.Path("d3/b.htm") +
                                                      ": is a link to a file in another folder\n"),
            std::string::npos);
  // One rewrite of each page, under the name that was listed.
  EXPECT_NE(run.out.find("Processing \"" + tree.Path("d3/a.htm") + "\""), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find(tree.Path("d3/z.htm")), std::string::npos) << run.out;

  EXPECT_EQ(Reverto(tree.Root()), 0);
  EXPECT_EQ(Snapshot(tree.Root()), before);
}

// Where a listed link may lead: into a listed folder (below it only when subfolders are
// included), or to a file given by itself. Any other target is passed over, never written
// and without a backup, and named with its reason; a folder beside the listed one whose name
// begins with the listed one's is outside too, and a listed folder reached through a link
// holds what its target holds. reverto-cli of the listed folders then gives the whole tree
// back.
TEST(FixLinkedAndProtectedPagesTest, ALinkToAFileOutsideTheListIsPassedOver) {
  const std::string broken = "<a href=\"old/t.htm\">x</a>\n";
  struct Case {
    const char* name;
    std::vector<std::string> paths;  // below the tree's root
    bool noSubfolders;
    // Whether the listed places hold the file each link leads to; each lies in another
    // folder than its link, so none is written either way, for the one reason or the other.
    bool subWritten;     // site/in.htm -> sub/s.htm
    bool prefixWritten;  // site/px.htm -> ../sitex/x.htm
    bool outWritten;     // site/py.htm -> ../out/hop.htm -> y.htm
  };
  const Case cases[] = {
      {"the folder", {"site"}, false, true, false, false},
      {"the folder without subfolders", {"site"}, true, false, false, false},
      {"the folder through a link", {"sitelink"}, false, true, false, false},
      {"the outside file picked as well", {"site", "out/y.htm"}, false, true, false, true},
      {"the outside folder listed as well", {"site", "out"}, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shared::fs::TempTree tree;
    ASSERT_TRUE(tree.Write("site/t.htm", "<p>\n"));
    ASSERT_TRUE(tree.Write("site/sub/s.htm", broken));
    ASSERT_TRUE(tree.Link("site/in.htm", "sub/s.htm"));
    ASSERT_TRUE(tree.Write("sitex/x.htm", broken));
    ASSERT_TRUE(tree.Link("site/px.htm", "../sitex/x.htm"));
    ASSERT_TRUE(tree.Write("out/y.htm", broken));
    ASSERT_TRUE(tree.Link("out/hop.htm", "y.htm"));
    ASSERT_TRUE(tree.Link("site/py.htm", "../out/hop.htm"));
    ASSERT_TRUE(tree.Link("sitelink", "site"));
    std::string arguments = c.noSubfolders ? "fix --no-subfolders" : "fix";
    for (const std::string& path : c.paths) {
      arguments += " " + ShellQuote(tree.Path(path));
    }
    const std::map<std::string, std::string> before = Snapshot(tree.Root());
    const shared::fs::TempTree scratch;
    const CliRun run = Cli(arguments, scratch.Path("err.txt"));
    const std::string err = scratch.Read("err.txt").value_or("");
    EXPECT_EQ(run.status, 1) << run.out << err;
    const std::string root = c.paths[0] == "sitelink" ? "sitelink" : "site";
    const struct {
      const char* link;
      const char* target;
      bool written;
    } links[] = {{"in.htm", "site/sub/s.htm", c.subWritten},
                 {"px.htm", "sitex/x.htm", c.prefixWritten},
                 {"py.htm", "out/y.htm", c.outWritten}};
    for (const auto& link : links) {
      SCOPED_TRACE(link.link);
      const std::string listed = tree.Path(root + "/" + link.link);
      const std::string reason = link.written ? "is a link to a file in another folder"
                                              : "is a link to a file outside the list";
      EXPECT_TRUE(IsLink(listed));
      EXPECT_EQ(tree.Read(link.target), broken);
      EXPECT_FALSE(tree.Exists(std::string(link.target) + ".bak"));
      EXPECT_NE(err.find("hrefwise-cli fix: " + listed + ": " + reason + "\n"), std::string::npos)
          << err;
      EXPECT_NE(run.out.find("\"" + listed + "\": " + reason), std::string::npos) << run.out;
    }
    for (const std::string& path : c.paths) {
      EXPECT_EQ(Reverto(tree.Path(path == "out/y.htm" ? "out" : path)), 0) << path;
    }
    EXPECT_EQ(Snapshot(tree.Root()), before);
  }
}

// The user "nobody" (65534), which root can become: without root no other user's file can
// be made, and root itself may write and give away any file, which hides the fault.
class FixWithoutRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) {
      GTEST_SKIP() << "needs root to make files of two users and to run as another";
    }
    if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") != 0) {
      GTEST_SKIP() << "setpriv cannot run a program as user 65534 here";
    }
  }

  // hrefwise-cli fix run as user 65534; standard error is kept in `err`.
  CliRun FixAsNobody(const std::string& folder, std::string& err) {
    const std::string errFile = tree.Path("err.txt");
    const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                                std::string(HREFWISE_CLI_PATH) + "' fix --quiet " +
                                ShellQuote(folder) + " 2>" + ShellQuote(errFile);
    const CliRun run = testing::RunShell(command);
    err = tree.Read("err.txt").value_or("");
    return run;
  }

  shared::fs::TempTree tree;
};

// A read-only page and a page of root's (not writable by the user, or writable but not the
// user's to give back) in the user's own folder: none is replaced, each is named with its
// reason, and the user's own page beside them is repaired.
TEST_F(FixWithoutRootTest, PagesTheUserMayNotWriteOrGiveBackArePassedOver) {
  const std::string link = "<a href=\"target.htm\">x</a>\n";
  ASSERT_TRUE(tree.Write("perm/target.htm", "<p>\n"));
  ASSERT_TRUE(tree.Write("perm/mine/readonly.htm", link, 0444));
  ASSERT_TRUE(tree.Write("perm/mine/rootowned.htm", link, 0644));
  ASSERT_TRUE(tree.Write("perm/mine/rootshared.htm", link, 0666));
  ASSERT_TRUE(tree.Write("perm/mine/own.htm", link, 0644));
  const std::string nobody = "65534:65534";
  ASSERT_EQ(std::system(("chown -R " + nobody + " " + ShellQuote(tree.Root())).c_str()), 0);
  ASSERT_EQ(chown(tree.Path("perm/mine/rootowned.htm").c_str(), 0, 0), 0);
  ASSERT_EQ(chown(tree.Path("perm/mine/rootshared.htm").c_str(), 0, 0), 0);
  ASSERT_EQ(chmod(tree.Path("perm/mine/rootshared.htm").c_str(), 0666), 0);  // umask-proof

  std::string err;
  const CliRun run = FixAsNobody(tree.Path("perm"), err);
  EXPECT_EQ(run.status, 1) << run.out << err;
  EXPECT_EQ(tree.Read("perm/mine/own.htm"), "<a href=\"../target.htm\">x</a>\n");
  for (const char* name : {"readonly.htm", "rootowned.htm", "rootshared.htm"}) {
    const std::string path = tree.Path(std::string("perm/mine/") + name);
    EXPECT_EQ(tree.Read(std::string("perm/mine/") + name), link) << name;
    EXPECT_FALSE(tree.Exists(std::string("perm/mine/") + name + ".bak")) << name;
    const std::string reason =
        std::string(name) == "rootshared.htm" ? "owner cannot be kept" : "cannot be written";
    EXPECT_NE(err.find("hrefwise-cli fix: " + path + ": " + reason + "\n"), std::string::npos)
        << err;
    EXPECT_NE(run.out.find("\"" + path + "\": " + reason), std::string::npos) << run.out;
  }
  struct stat st {};
  ASSERT_EQ(stat(tree.Path("perm/mine/rootowned.htm").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  ASSERT_EQ(stat(tree.Path("perm/mine/readonly.htm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  // No temporary file was left where a page was passed over.
  for (const auto& entry : std::filesystem::directory_iterator(tree.Path("perm/mine"))) {
    EXPECT_NE(entry.path().filename().string().rfind(".hrefwise-", 0), 0u) << entry.path();
  }
}

}  // namespace
}  // namespace hrefwise::cli
