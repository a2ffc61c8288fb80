// The window marker between two processes: this test announces or knocks, the peer
// program (window_marker_peer.cpp) does the other side.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cctype>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "platform/testing/test_harness.h"
#include "platform/ui.h"
#include "platform/window_marker.h"

namespace platform {
namespace {

constexpr std::uint32_t kMarker = 0x52565254;
constexpr DialogTemplate kWindow{
    101, "Reverto", 237, 166, dialog_style::kCaption | dialog_style::kSystemMenu, "MS Sans Serif",
    8,   {}};

// The process id keeps test programs running at the same time off each other's sockets, and the
// name does the same for the tests within one program.
std::string UniqueTitle(const char* name) {
  return std::string("Reverto test ") + name + " " +
         std::to_string(QCoreApplication::applicationPid());
}

// Runs the peer with `arguments` while this process keeps answering its own sockets.
QString RunPeer(const QStringList& arguments) {
  QProcess peer;
  peer.start(QStringLiteral(HREFWISE_MARKER_PEER), arguments);
  EXPECT_TRUE(peer.waitForStarted(5000));
  QElapsedTimer clock;
  clock.start();
  // The peer's knock is answered from this process's event loop, so one long blocking wait would
  // leave it unanswered and the peer would print no-window. The short wait doubles as the pause
  // between pumps. After 20 seconds the loop gives up and returns what was printed so far.
  while (peer.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
    PumpMessages();
    peer.waitForFinished(10);
  }
  return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
}

class WindowMarkerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
};

TEST_F(WindowMarkerTest, AKnockFindsTheAnnouncedWindowAndComparesItsMarker) {
  const std::string title = UniqueTitle("knock");
  // Nothing is announced under this title yet, so the later "front" can only come from the
  // announcement made below.
  EXPECT_EQ(RunPeer({"knock", QString::fromStdString(title), QString::number(kMarker)}),
            "no-window");
  auto window = testing::BuildDialog(kWindow, nullptr);
  auto announcement = AnnounceWindow(*window, title, kMarker);
  ASSERT_TRUE(announcement->IsListening());
  EXPECT_EQ(RunPeer({"knock", QString::fromStdString(title), QString::number(kMarker)}), "front");
  // The same announcement answers a second knock; the peer compares the four bytes it gets with
  // its own marker, and one off is enough to differ.
  EXPECT_EQ(RunPeer({"knock", QString::fromStdString(title), QString::number(kMarker + 1)}),
            "other-marker");
  // Destroying the announcement closes its server, so the next knock finds nobody listening.
  announcement.reset();  // the window is gone
  EXPECT_EQ(RunPeer({"knock", QString::fromStdString(title), QString::number(kMarker)}),
            "no-window");
}

TEST_F(WindowMarkerTest, WithSeveralCopiesTheFirstAnswers) {
  const std::string title = UniqueTitle("copies");
  auto first = testing::BuildDialog(kWindow, nullptr);
  auto second = testing::BuildDialog(kWindow, nullptr);
  // The order matters: the first announcement takes slot 0, and the second finds that slot
  // answering and moves on to slot 1. The knocker starts at slot 0 and stops at the first answer,
  // so it reports the other marker although slot 1 holds the matching one.
  auto firstAnnouncement = AnnounceWindow(*first, title, kMarker + 1);
  auto secondAnnouncement = AnnounceWindow(*second, title, kMarker);
  ASSERT_TRUE(firstAnnouncement->IsListening());
  ASSERT_TRUE(secondAnnouncement->IsListening());
  EXPECT_EQ(RunPeer({"knock", QString::fromStdString(title), QString::number(kMarker)}),
            "other-marker");
}

TEST_F(WindowMarkerTest, KnockingOnAnotherProcessesWindow) {
  const std::string title = UniqueTitle("announce");
  QProcess peer;
  peer.start(QStringLiteral(HREFWISE_MARKER_PEER),
             {"announce", QString::fromStdString(title), QString::number(kMarker)});
  ASSERT_TRUE(peer.waitForStarted(5000));
  // The peer prints its first line after it has tried to listen, so waiting for it keeps the
  // knocks below from coming too early.
  ASSERT_TRUE(peer.waitForReadyRead(10000));
  EXPECT_EQ(QString::fromUtf8(peer.readLine()).trimmed(), "listening");
  // KnockWindow may block here without pumping, since the peer answers from its own loop in
  // another process.
  EXPECT_EQ(KnockWindow(title, kMarker + 7), KnockResult::OtherMarker);
  EXPECT_EQ(KnockWindow(title, kMarker), KnockResult::BroughtToFront);
  // The knock returns once its request is sent; the peer reports later, when its loop sees the
  // window become active.
  ASSERT_TRUE(peer.waitForReadyRead(10000));
  EXPECT_EQ(QString::fromUtf8(peer.readLine()).trimmed(), "brought-to-front");
  peer.closeWriteChannel();  // the peer ends when its input closes
  EXPECT_TRUE(peer.waitForFinished(10000));
  EXPECT_EQ(KnockWindow(title, kMarker), KnockResult::NoWindow);
}

#ifdef Q_OS_UNIX
// Without a runtime folder the sockets lie in the shared temporary folder, where another
// user can make one of our names first and answer for our window; then the Reverto
// button would start nothing. Only a socket of this user's own is knocked on.
TEST_F(WindowMarkerTest, ASocketOfAnotherUserIsNotKnockedOn) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "giving a socket to another user needs the superuser";
  }
  const std::string title = UniqueTitle("owner");
  auto window = testing::BuildDialog(kWindow, nullptr);
  auto announcement = AnnounceWindow(*window, title, kMarker);
  ASSERT_TRUE(announcement->IsListening());
  // Repeats the naming of SocketName and must change with it: a space becomes _20, so "test owner"
  // gives "test_20owner". The user tag and the slot that follow are left to the "-*" pattern.
  QString prefix = QStringLiteral("hrefwise-window-");
  for (const char c : title) {
    prefix +=
        std::isalnum(static_cast<unsigned char>(c)) != 0
            ? QString(QLatin1Char(c))
            : QStringLiteral("_%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
  }
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QDir folder(!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()
                        ? QString::fromLocal8Bit(runtime)
                        : QDir::tempPath());
  // QDir::System is what makes the listing include sockets. The process id in the title leaves a
  // single match.
  const QStringList sockets = folder.entryList({prefix + QStringLiteral("-*")}, QDir::System);
  ASSERT_EQ(sockets.size(), 1);
  const QByteArray path = QFile::encodeName(folder.filePath(sockets.front()));
  // The server goes on listening; only the file's owner changes, so the "no-window" below comes
  // from the owner check and not from a failed connection.
  ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
  const QStringList knock{"knock", QString::fromStdString(title), QString::number(kMarker)};
  EXPECT_EQ(RunPeer(knock), "no-window");
  // Giving the socket back must make the same knock succeed, which shows that the change of owner
  // did not break the socket itself.
  ASSERT_EQ(::chown(path.constData(), ::geteuid(), ::getegid()), 0);
  EXPECT_EQ(RunPeer(knock), "front");
}
#endif

}  // namespace
}  // namespace platform
