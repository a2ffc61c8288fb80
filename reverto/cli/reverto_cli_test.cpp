// reverto-cli seen from outside: exit codes and the texts it prints.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shared/fs/temp_tree.h"

namespace {

using shared::fs::TempTree;

// What one run left behind. The exit code stays -1 when the program could not be started by fork
// or did not end by exiting, for instance after a signal, so it equals none of the expected
// statuses.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs reverto-cli with `args` in the root of `tree`, its output going to files there.
Outcome RunCli(const TempTree& tree, const std::vector<std::string>& args) {
  const std::string outPath = tree.Path("stdout.txt");
  const std::string errPath = tree.Path("stderr.txt");
  std::vector<std::string> argv = {REVERTO_CLI_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  // execv wants a null-terminated array of writable strings. The pointers lead into the strings of
  // argv, which therefore must not change from here on. The array is complete before fork, so the
  // child only has to make system calls.
  std::vector<char*> raw;
  for (std::string& arg : argv) {
    raw.push_back(arg.data());
  }
  raw.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Opened before chdir, so the paths mean the same as in the test process. O_TRUNC empties the
    // files, so a second run in the same tree does not show the output of the first.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(tree.Root().c_str()) != 0) {
      // _exit and not exit: the child is a copy of the test process and must not run its exit
      // handlers or write out its buffers. 127 differs from the statuses 0, 1 and 2 of
      // reverto-cli.
      _exit(127);
    }
    // Replaces the child and returns only on failure. The working directory is already the tree's
    // root, so a relative program path would be looked up there.
    execv(raw[0], raw.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  // Waiting for the end of the child also makes sure that its output files are complete before
  // they are read.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    outcome.exitCode = WEXITSTATUS(status);
  }
  outcome.out = tree.Read("stdout.txt").value_or("");
  outcome.err = tree.Read("stderr.txt").value_or("");
  return outcome;
}

// A copy of the text that main prints, with its line break; if the wording changes there, the
// tests here fail until both agree.
constexpr char kSeriousError[] =
    "There was a serious error during processing! Please check Your disk for errors!\n";

// Gives each test a tree of its own with three kinds of files: a backup next to its repaired file,
// a backup in a subfolder with its extension in capitals and no file to replace, and a file with
// another extension.
class RevertoCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.Write("site/page.htm", "repaired"));
    ASSERT_TRUE(tree.Write("site/page.htm.bak", "original"));
    ASSERT_TRUE(tree.Write("site/sub/style.css.BAK", "old css"));
    ASSERT_TRUE(tree.Write("site/sub/notes.old", "notes"));
  }
  TempTree tree;
};

// The two are page.htm.bak and style.css.BAK. The second shows that letter case does not matter
// and that a backup is restored even when the file it was made of is gone.
TEST_F(RevertoCliTest, RestoresByDefaultAndPrintsTheCount) {
  const Outcome run = RunCli(tree, {tree.Path("site")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "2 backup file(s) processed successfully\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(tree.Read("site/page.htm"), "original");
  EXPECT_EQ(tree.Read("site/sub/style.css"), "old css");
}

// Each case gets a new tree, because a run moves or deletes the files that the next case looks
// for. `out` is only the count in front of the fixed message. --ext=OLD finds notes.old and moves
// it to notes; --ext= finds nothing, since each file in the tree has a '.' in its name.
TEST_F(RevertoCliTest, OptionsChooseModeDepthAndExtension) {
  struct Case {
    std::vector<std::string> options;
    const char* out;
    std::vector<std::string> gone;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {{"--delete"}, "2", {"site/page.htm.bak", "site/sub/style.css.BAK"}, {"site/page.htm"}},
      {{"--delete", "--no-subfolders"},
       "1",
       {"site/page.htm.bak"},
       {"site/page.htm", "site/sub/style.css.BAK"}},
      {{"--ext=OLD"}, "1", {"site/sub/notes.old"}, {"site/sub/notes", "site/page.htm.bak"}},
      {{"--ext=.bak"}, "0", {}, {"site/page.htm.bak", "site/sub/style.css.BAK"}},
      {{"--delete", "--ext="}, "0", {}, {"site/page.htm.bak", "site/page.htm"}},
  };
  for (const Case& c : cases) {
    TempTree fresh;
    ASSERT_TRUE(fresh.Write("site/page.htm", "repaired"));
    ASSERT_TRUE(fresh.Write("site/page.htm.bak", "original"));
    ASSERT_TRUE(fresh.Write("site/sub/style.css.BAK", "old css"));
    ASSERT_TRUE(fresh.Write("site/sub/notes.old", "notes"));
    std::vector<std::string> args = c.options;
    args.push_back(fresh.Path("site"));
    const Outcome run = RunCli(fresh, args);
    const std::string what = ::testing::PrintToString(c.options);
    EXPECT_EQ(run.exitCode, 0) << what;
    EXPECT_EQ(run.out, std::string(c.out) + " backup file(s) processed successfully\n") << what;
    for (const std::string& path : c.gone) {
      EXPECT_FALSE(fresh.Exists(path)) << what << " " << path;
    }
    for (const std::string& path : c.kept) {
      EXPECT_TRUE(fresh.Exists(path)) << what << " " << path;
    }
  }
}

TEST_F(RevertoCliTest, AFolderThatIsNotThereOrNotAFolderIsAUsageError) {
  // The second path exists but is a file; it gets the same message and status as a path that is
  // not there.
  for (const std::string& folder : {tree.Path("no-such-folder"), tree.Path("site/page.htm")}) {
    const Outcome run = RunCli(tree, {folder});
    EXPECT_EQ(run.exitCode, 2) << folder;
    EXPECT_EQ(run.out, "") << folder;
    EXPECT_EQ(run.err, "reverto-cli: no such folder: " + folder + "\n") << folder;
  }
}

// A folder in the place a backup is to go back to makes the move fail, for any user; the
// other backups are still restored.
TEST_F(RevertoCliTest, AFailedRunNamesEachFailurePrintsTheErrorAndExitsWithOne) {
  ASSERT_TRUE(tree.MakeFolder("site/sub/style.css"));
  // a.htm.bak fails while b.htm.bak in the same folder must succeed: a failure ends neither the
  // work on its own folder nor that on the others.
  ASSERT_TRUE(tree.Write("site/deeper/a.htm.bak", "a"));
  ASSERT_TRUE(tree.MakeFolder("site/deeper/a.htm"));
  ASSERT_TRUE(tree.Write("site/deeper/b.htm.bak", "b"));
  const Outcome run = RunCli(tree, {tree.Path("site")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  const std::string first =
      "reverto-cli: " + tree.Path("site/sub/style.css.BAK") + ": the backup cannot be moved back\n";
  const std::string second =
      "reverto-cli: " + tree.Path("site/deeper/a.htm.bak") + ": the backup cannot be moved back\n";
  // The two subfolders come in the order the disk lists them.
  EXPECT_TRUE(run.err == first + second + kSeriousError ||
              run.err == second + first + kSeriousError)
      << run.err;
  // A backup that could not be moved keeps its name and contents.
  EXPECT_EQ(tree.Read("site/sub/style.css.BAK"), "old css");
  EXPECT_EQ(tree.Read("site/page.htm"), "original");
  EXPECT_EQ(tree.Read("site/deeper/b.htm"), "b");
}

// An extension is the text after a name's last '.': one typed with its dot, or holding a
// dot anywhere, can match no file. The run goes on as asked (it finds nothing), and
// standard error says why.
TEST_F(RevertoCliTest, AnExtensionWithADotGetsAHint) {
  // page.htm.bak does end in "htm.bak", but only "bak", the part after its last '.', is compared,
  // so it is not found.
  for (const std::string ext : {".bak", "htm.bak"}) {
    const Outcome run = RunCli(tree, {"--ext=" + ext, tree.Path("site")});
    EXPECT_EQ(run.exitCode, 0) << ext;
    EXPECT_EQ(run.out, "0 backup file(s) processed successfully\n") << ext;
    EXPECT_EQ(run.err, "reverto-cli: an extension holding a '.' matches no file (--ext=" + ext +
                           "); the extension is given without its dot, as in --ext=bak\n")
        << ext;
    EXPECT_TRUE(tree.Exists("site/page.htm.bak")) << ext;
  }
  // This run restores the backups, so it has to follow the loop, which expects page.htm.bak to be
  // still there.
  EXPECT_EQ(RunCli(tree, {"--ext=bak", tree.Path("site")}).err, "");
}

// Names are shown with their control characters escaped: a name cannot send the terminal
// commands or break its line.
TEST_F(RevertoCliTest, ControlCharactersInNamesAreShownEscaped) {
  // ESC [2J would clear a terminal and the line break would split the message. The expected text
  // has the four characters \x1B and the two characters \n in their place.
  const Outcome missing = RunCli(tree, {tree.Path("no\x1b[2Jsuch\nfolder")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err,
            "reverto-cli: no such folder: " + tree.Path("no\\x1B[2Jsuch\\nfolder") + "\n");
  // The folder in the way of the restored name makes the move fail, which brings the odd path into
  // the list of failures.
  ASSERT_TRUE(tree.Write("odd/x\x1b.htm.bak", "b"));
  ASSERT_TRUE(tree.MakeFolder("odd/x\x1b.htm"));
  const Outcome failed = RunCli(tree, {tree.Path("odd")});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.err, "reverto-cli: " + tree.Path("odd/x\\x1B.htm.bak") +
                            ": the backup cannot be moved back\n" + kSeriousError);
}

TEST_F(RevertoCliTest, UsageErrorsChangeNothing) {
  // In the fourth case the folder ends the options, so --delete counts as a second folder and is
  // refused, not obeyed. The last case passes an empty word, which is not the same as passing
  // none.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--delete"},
      {"--bogus", tree.Path("site")},
      {tree.Path("site"), "--delete"},  // options come before the folder
      {tree.Path("site"), tree.Path("site/sub")},
      {""},
  };
  for (const auto& args : cases) {
    const Outcome run = RunCli(tree, args);
    const std::string what = ::testing::PrintToString(args);
    EXPECT_EQ(run.exitCode, 2) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_NE(run.err.find("Usage: reverto-cli"), std::string::npos) << what;
    EXPECT_TRUE(tree.Exists("site/page.htm.bak")) << what;
  }
}

TEST_F(RevertoCliTest, HelpAndVersion) {
  const Outcome help = RunCli(tree, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, so the help has to begin
  // with this line.
  EXPECT_EQ(help.out.rfind("Usage: reverto-cli [--delete] [--no-subfolders] [--ext=EXT] FOLDER", 0),
            0u);
  const Outcome version = RunCli(tree, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "reverto-cli (Reverto) 1.01a\n");
  // "--" lets a folder name start with '-'.
  ASSERT_TRUE(tree.Write("-site/a.htm.bak", "a"));
  // The child runs in the root of the tree, so the relative name reaches the folder written above.
  // Without the "--", -site would be refused as an unknown option.
  const Outcome dashed = RunCli(tree, {"--delete", "--", "-site"});
  EXPECT_EQ(dashed.exitCode, 0);
  EXPECT_EQ(dashed.out, "1 backup file(s) processed successfully\n");
  EXPECT_FALSE(tree.Exists("-site/a.htm.bak"));
}

}  // namespace
