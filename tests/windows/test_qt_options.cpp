// The game started with Qt's own command-line options, as a player may start
// it on a machine with no display: `quillmere -platform offscreen`. Before
// the game's application object exists, its density set-up probes the
// screens with a short-lived one made from the same arguments, so both must
// see every option. Each start runs in a process of its own: a process makes
// its application object once.

#include "HighDensity.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

class TestQtOptions : public QObject {
    Q_OBJECT

private slots:
    void densitySetUpTakesQtsOptions_data();
    void densitySetUpTakesQtsOptions();
    void gameStartsWithQtsOptions();
};

namespace {

// What would choose the platform, the density or the scaling instead of the
// options.
char const* const DISPLAY_VARIABLES[] = {
    "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_FONT_DPI",
    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_DEVICE_PIXEL_RATIO",
};

// No display, and a desktop session's private folder, which Qt asks for.
void start_without_display(QTemporaryDir const& runtime)
{
    for (char const* variable : DISPLAY_VARIABLES)
        ::unsetenv(variable);
    ::setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
}

// The program's name and the options, as main() is handed them.
struct Arguments {
    explicit Arguments(QStringList const& options)
    {
        texts.push_back("quillmere");
        for (QString const& option : options)
            texts.push_back(option.toStdString());
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        count = int(texts.size());
    }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    int count = 0;
};

QStringList const OFFSCREEN = {QStringLiteral("-platform"), QStringLiteral("offscreen")};

// How long the started game is given to show its start window; still
// running then, it has started all the same.
constexpr std::chrono::seconds SHOWING_GUARD{30};
// What Qt's offscreen platform writes when a window with a size limit, the
// start window, is shown: the game is up.
char const* const WINDOW_SHOWN_NOTE = "This plugin does not support propagateSizeHints()";
constexpr int POLL_MILLISECONDS = 100;

// Qt's messages in a child go to its error output, not to the test's log.
void leave_the_test_log() { qInstallMessageHandler(nullptr); }

}  // namespace

void TestQtOptions::densitySetUpTakesQtsOptions_data()
{
    QTest::addColumn<int>("dpi");  // 0: none given
    QTest::addColumn<qreal>("factor");
    QTest::newRow("the offscreen platform") << 0 << 1.0;
    QTest::newRow("the offscreen platform at 192 dpi") << 192 << 2.0;
}

// As main() starts: the density set-up, then the game's application object,
// both from the arguments, which hold only Qt's options.
void TestQtOptions::densitySetUpTakesQtsOptions()
{
    QFETCH(int, dpi);
    QFETCH(qreal, factor);
    QTemporaryDir const runtime;
    QVERIFY(runtime.isValid());
    int report[2];
    QCOMPARE(::pipe(report), 0);
    pid_t const child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(report[0]);
        leave_the_test_log();
        start_without_display(runtime);
        if (dpi != 0)
            ::setenv("QT_FONT_DPI", std::to_string(dpi).c_str(), 1);
        Arguments arguments(OFFSCREEN);
        enable_high_density_scaling(arguments.count, arguments.pointers.data());
        QApplication application(arguments.count, arguments.pointers.data());
        QByteArray const seen = QGuiApplication::platformName().toUtf8() + ' ' +
                                QByteArray::number(QGuiApplication::primaryScreen()->devicePixelRatio()) + ' ' +
                                QByteArray::number(arguments.count);
        ::_exit(::write(report[1], seen.constData(), size_t(seen.size())) == seen.size() ? 0 : 1);
    }
    ::close(report[1]);
    QByteArray seen;
    std::array<char, 256> buffer;
    for (ssize_t got; (got = ::read(report[0], buffer.data(), buffer.size())) != 0;) {
        if (got < 0 && errno != EINTR)
            break;
        if (got > 0)
            seen.append(buffer.data(), int(got));
    }
    ::close(report[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("killed by signal %1").arg(WTERMSIG(status))));
    QCOMPARE(WEXITSTATUS(status), 0);
    // The platform asked for, the factor of its screen's density, and the
    // options taken out of the arguments, as Qt does with its own.
    QCOMPARE(QString::fromUtf8(seen), QStringLiteral("offscreen %1 1").arg(factor));
}

// The built game itself, started with the offscreen platform and no display:
// it shows its start window and runs until stopped.
void TestQtOptions::gameStartsWithQtsOptions()
{
    QTemporaryDir const runtime;
    QVERIFY(runtime.isValid());
    int output[2];
    QCOMPARE(::pipe(output), 0);
    pid_t const game = ::fork();
    QVERIFY(game >= 0);
    if (game == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        start_without_display(runtime);
        Arguments arguments(OFFSCREEN);
        ::execv(QUILLMERE_GAME, arguments.pointers.data());
        ::_exit(127);
    }
    ::close(output[1]);
    QByteArray said;
    bool output_ended = false;  // only when the game has ended
    auto const deadline = std::chrono::steady_clock::now() + SHOWING_GUARD;
    while (!output_ended && !said.contains(WINDOW_SHOWN_NOTE) && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{output[0], POLLIN, 0};
        if (::poll(&ready, 1, POLL_MILLISECONDS) <= 0)
            continue;
        std::array<char, 1024> buffer;
        ssize_t const got = ::read(output[0], buffer.data(), buffer.size());
        output_ended = got == 0;
        if (got > 0)
            said.append(buffer.data(), int(got));
    }
    ::close(output[0]);
    int status = 0;
    bool const ended = ::waitpid(game, &status, output_ended ? 0 : WNOHANG) == game;
    if (!ended) {
        ::kill(game, SIGTERM);
        QCOMPARE(::waitpid(game, &status, 0), game);
    }
    QString const how = WIFSIGNALED(status) ? QStringLiteral("by signal %1").arg(WTERMSIG(status))
                                            : QStringLiteral("with exit code %1").arg(WEXITSTATUS(status));
    QVERIFY2(!ended, qPrintable(QStringLiteral("the game ended by itself, %1, saying:\n").arg(how) +
                                QString::fromLocal8Bit(said)));
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM, qPrintable(how));
}

QTEST_APPLESS_MAIN(TestQtOptions)
#include "test_qt_options.moc"
