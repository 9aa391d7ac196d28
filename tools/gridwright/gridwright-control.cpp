// Sends one request to the running Gridwright of this user and prints its
// answer: gridwright-control '[OPEN("/home/ann/p1.GW4")][PRINT()]'.
// Exit status 0 when the request was carried out, 1 when Gridwright
// answered with an error, 2 when it could not be asked.

#include "platform/controlchannel.h"
#include "platform/error.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr,
                     "Usage: gridwright-control REQUEST\n"
                     "Sends REQUEST, bracketed commands such as [OPEN(\"file\")][PRINT()],\n"
                     "to the running Gridwright and prints its answer.\n"
                     "Commands: OPEN(\"file\"), CLOSE(), PRINT(), EXPORT(), EXPORT(n) with n\n"
                     "from 0 to 8 (an item of Copy to Clipboard), QUIT().\n");
        return 2;
    }
    try {
        const platform::ControlAnswer answer
            = platform::sendControlRequest(QStringLiteral("gridwright"), args.first());
        if (!answer.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(answer.error));
            return 1;
        }
        std::printf("OK\n");
        return 0;
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
}
