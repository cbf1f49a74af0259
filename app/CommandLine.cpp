/*
 * Turns the program's arguments into a CommandLine, or into a message and an exit code when the
 * program should stop at once. Help and version give exit code 0, while parse errors and bad
 * option values give 2. Help is checked before version, and both come before any option value is
 * validated. Positional arguments that are file URLs become local paths, and every file is passed
 * through platform::absoluteFilePath in argument order.
 */
#include "CommandLine.h"

#include "LocalFileNames.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QUrl>

namespace app {

// Returns nullopt when the caller should print message and exit with exitCode. Both pointers are
// written only on that path, but they must point at valid objects whenever it can be taken.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* message,
                                            int* exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tarvo, a skinned music player."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG of the main window to FILE (after --quit-after seconds, "
                       "else after 3 seconds)."),
        QStringLiteral("FILE"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Quit after SECONDS seconds."),
                                       QStringLiteral("SECONDS"));
    const QCommandLineOption site(
        QStringLiteral("site"),
        QStringLiteral("Use URL as the maker's web site (default: $%1, else %2).")
            .arg(QLatin1String(MakerSite::EnvironmentVariable),
                 QLatin1String(MakerSite::BuiltInAddress)),
        QStringLiteral("URL"));
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("Audio files to play: the first at once, the others after it. One file "
                       "brings the other audio files of its folder. A running Tarvo is handed "
                       "the files instead."),
        QStringLiteral("[FILE...]"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(screenshot);
    parser.addOption(quitAfter);
    parser.addOption(site);
    // Parsed before the application exists, where Qt cannot name the program itself.
    const auto usage = [&parser, &arguments] {
        // Uses the file name of the program path as the name shown in the help, so "/opt/x/player"
        // shows as "player". The literal is used only when there are no arguments.
        const QString program =
            arguments.isEmpty() ? QStringLiteral("tarvo") : QFileInfo(arguments[0]).fileName();
        return parser.helpText().replace(QStringLiteral("<executable_name>"), program);
    };
    // Fails on an unknown option or an option missing its value; the error is followed by the full
    // help.
    if (!parser.parse(arguments)) {
        *message = parser.errorText() + QStringLiteral("\n\n") + usage();
        *exitCode = 2;
        return std::nullopt;
    }
    // Checked before any value, so "--help --quit-after x" prints the help and exits with 0 rather
    // than reporting the bad number.
    if (parser.isSet(help)) {
        *message = usage();
        *exitCode = 0;
        return std::nullopt;
    }
    if (parser.isSet(version)) {
        *message = QStringLiteral("tarvo %1\n").arg(QStringLiteral(TARVO_VERSION));
        *exitCode = 0;
        return std::nullopt;
    }
    CommandLine line;
    // This is an empty string when --screenshot is absent, so an empty path means no screenshot.
    line.screenshotPath = parser.value(screenshot);
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        const double seconds = parser.value(quitAfter).toDouble(&ok);
        // "1.5" and "0" are accepted, while "-1" or "abc" end the run with exit code 2.
        if (!ok || seconds < 0) {
            *message = QStringLiteral("--quit-after needs a number of seconds, not \"%1\"\n")
                           .arg(parser.value(quitAfter));
            *exitCode = 2;
            return std::nullopt;
        }
        line.quitAfter = seconds;
    }
    if (parser.isSet(site)) {
        QString why;
        // On refusal, fromAddress gives an empty optional and leaves its reason in why.
        line.site = MakerSite::fromAddress(parser.value(site), &why);
        if (!line.site) {
            *message = QStringLiteral("--site: %1\n").arg(why);
            *exitCode = 2;
            return std::nullopt;
        }
    }
    for (const QString& argument : parser.positionalArguments()) {
        const QUrl address(argument);
        const QString path = address.isLocalFile() ? platform::localFileOfUrl(address) : argument;
        line.files << platform::absoluteFilePath(path);
    }
    // With no positional arguments, files stays empty.
    return line;
}

} // namespace app
