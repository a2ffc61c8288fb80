// Window markers over local sockets. The owner listens on a socket named from the title
// and the user (one name per running copy: slot 0, 1, ...); a knock is the line
// "KNOCK\n", answered with the marker as four bytes, least significant first; a knocker
// whose marker matches then sends "FRONT\n" and the owner brings its window forward.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "platform/process_info.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/qt_text.h"
#include "platform/window_marker.h"

namespace platform {
namespace {

constexpr int kSlots = 16;
constexpr int kConnectMilliseconds = 250;
constexpr int kAnswerMilliseconds = 1000;
constexpr char kKnock[] = "KNOCK\n";
constexpr char kFront[] = "FRONT\n";

// The socket of one slot. Letters and digits of the title are kept as they are, other
// bytes as hex, so that any title gives a valid file name. Sockets live in the user's
// runtime folder when there is one (only the user can reach it), else in the temporary
// folder with the user's id in the name.
QString SocketName(std::string_view title, int slot) {
  QString name = QStringLiteral("hrefwise-window-");
  for (const char c : title) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9')) {
      name += QLatin1Char(c);
    } else {
      name += QStringLiteral("_%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
  }
  name += QStringLiteral("-%1-%2").arg(QString::fromStdString(CurrentUserTag())).arg(slot);
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QString folder = !runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()
                             ? QString::fromLocal8Bit(runtime)
                             : QDir::tempPath();
  return QDir(folder).filePath(name);
}

// Whether a socket may be knocked on: in the shared temporary folder another user can make
// a socket of our name before us and answer for our window (then the Reverto button would
// start nothing), so only a socket of this user's own counts. Windows names its sockets in
// no folder.
bool IsOwnSocket(const QString& name) {
#ifdef Q_OS_UNIX
  const QFileInfo info(name);
  return info.exists() && info.ownerId() == ::geteuid();
#else
  (void)name;
  return true;
#endif
}

QByteArray MarkerBytes(std::uint32_t marker) {
  QByteArray bytes(4, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<char>((marker >> (8 * i)) & 0xFF);
  }
  return bytes;
}

class SocketAnnouncement final : public WindowAnnouncement {
 public:
  SocketAnnouncement(Dialog& window, std::string_view title, std::uint32_t marker)
      : window_(dynamic_cast<qt::DialogWidget*>(&window)), marker_(marker) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    for (int slot = 0; slot < kSlots && !listening_; ++slot) {
      const QString name = SocketName(title, slot);
      // Listening with access options replaces a socket file in place, so a slot is
      // tested first: a copy that answers keeps it; a file that nobody answers on was
      // left by a copy that ended abruptly.
      if (QFileInfo::exists(name)) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(kConnectMilliseconds)) {
          continue;
        }
        QLocalServer::removeServer(name);
      }
      listening_ = server_.listen(name);
    }
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { Accept(); });
  }

  bool IsListening() const override { return listening_; }

 private:
  void Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket,
                       [this, socket] { Answer(*socket); });
    }
  }

  void Answer(QLocalSocket& socket) {
    while (socket.canReadLine()) {
      const QByteArray line = socket.readLine(64);
      if (line == kKnock) {
        socket.write(MarkerBytes(marker_));
        socket.flush();
      } else if (line == kFront) {
        if (window_ != nullptr) {
          window_->BringToFront();
        }
        socket.disconnectFromServer();
        return;
      } else {
        socket.disconnectFromServer();
        return;
      }
    }
    if (socket.bytesAvailable() > 64) {
      socket.disconnectFromServer();  // no line of ours is that long
    }
  }

  QPointer<qt::DialogWidget> window_;
  std::uint32_t marker_;
  QLocalServer server_;
  bool listening_ = false;
};

}  // namespace

std::unique_ptr<WindowAnnouncement> AnnounceWindow(Dialog& window, std::string_view title,
                                                   std::uint32_t marker) {
  return std::make_unique<SocketAnnouncement>(window, title, marker);
}

KnockResult KnockWindow(std::string_view title, std::uint32_t marker) {
  for (int slot = 0; slot < kSlots; ++slot) {
    const QString name = SocketName(title, slot);
    if (!IsOwnSocket(name)) {
      continue;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMilliseconds)) {
      continue;  // no copy on this slot, or one that ended
    }
    socket.write(kKnock);
    socket.flush();
    QByteArray answer;
    while (answer.size() < 4 && socket.waitForReadyRead(kAnswerMilliseconds)) {
      answer += socket.read(4 - answer.size());
    }
    if (answer.size() < 4) {
      continue;  // a window that does not answer counts as not there
    }
    if (answer != MarkerBytes(marker)) {
      return KnockResult::OtherMarker;
    }
    socket.write(kFront);
    socket.flush();
    socket.waitForBytesWritten(kAnswerMilliseconds);
    socket.disconnectFromServer();
    return KnockResult::BroughtToFront;
  }
  return KnockResult::NoWindow;
}

}  // namespace platform
