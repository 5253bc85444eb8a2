// Load for the remote control's live connection: N WebSocket clients share M commands
// spread evenly over S seconds, every command with its own id; then every answer is
// waited for, the clients leave, and the figures are printed. Loopback addresses only.
//   remote_load ws://127.0.0.1:PORT/api/v1/live CODE [clients=50] [commands=2000] [seconds=10]
// Exit status 0 when every command was answered, 1 when not, 2 on a usage error or when
// the whole run passes its deadline.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Commands that leave the prompter as it is (running at speed 16, the top of the range,
// in the normal direction, up), and one a client gets wrong, which must be answered too.
// Start is left out: a Start while running sets the engine's clock again, and fifty a
// second would hold every step back.
const char *const kCommands[] = {
    R"({"id":"%1","command":"SpeedSet","value":16})",
    R"({"id":"%1","command":"SpeedUp"})",
    R"({"id":"%1","command":"DirectionUp"})",
    R"({"id":"%1","command":"SpeedSet","value":99})",
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fputs("usage: remote_load ws://127.0.0.1:PORT/api/v1/live CODE [clients] [commands] [seconds]\n",
              stderr);
        return 2;
    }
    const QUrl url(args.at(1));
    if (!QHostAddress(url.host()).isLoopback()) {
        fputs("remote_load: only loopback addresses\n", stderr);
        return 2;
    }
    const QByteArray code = args.at(2).toUtf8();
    const int clients = args.size() > 3 ? args.at(3).toInt() : 50;
    const int commands = args.size() > 4 ? args.at(4).toInt() : 2000;
    const int seconds = args.size() > 5 ? args.at(5).toInt() : 10;
    if (clients < 1 || commands < 1 || seconds < 1)
        return 2;

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    std::vector<qint64> sentAt(size_t(commands), -1);
    std::vector<double> latencies;
    int connected = 0, answered = 0, done = 0, ignored = 0, errors = 0, statuses = 0, sent = 0;
    qint64 loadStart = 0;

    QTimer sender;
    sender.setTimerType(Qt::PreciseTimer);
    const double interval = 1000.0 * seconds / commands;
    const auto finish = [&](int status) {
        for (auto &socket : sockets)
            socket->close();
        std::vector<double> sorted = latencies;
        printf("clients=%d commands=%d sent=%d answered=%d done=%d ignored=%d errors=%d statuses=%d "
               "load_s=%.2f latency_ms_p50=%.1f p99=%.1f max=%.1f\n",
               clients, commands, sent, answered, done, ignored, errors, statuses,
               double(clock.elapsed() - loadStart) / 1000.0, percentile(sorted, 0.5),
               percentile(sorted, 0.99),
               sorted.empty() ? 0.0 : *std::max_element(sorted.begin(), sorted.end()));
        fflush(stdout);
        QTimer::singleShot(200, &app, [status] { QCoreApplication::exit(status); });
    };
    // Every command is sent on the schedule (ms since the load began), not as fast as possible.
    QObject::connect(&sender, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed() - loadStart;
        while (sent < commands && sent * interval <= double(now)) {
            QWebSocket &socket = *sockets[size_t(sent % clients)];
            sentAt[size_t(sent)] = clock.elapsed();
            socket.sendTextMessage(QString::fromLatin1(kCommands[sent % 4]).arg(sent));
            ++sent;
        }
        if (sent == commands) {
            sender.stop();
            // Answers still on their way get ten seconds.
            QTimer::singleShot(10000, &app, [&] { finish(answered == commands ? 0 : 1); });
        }
    });

    for (int i = 0; i < clients; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket *raw = socket.get();
        QObject::connect(raw, &QWebSocket::connected, [&] {
            if (++connected == clients) {
                loadStart = clock.elapsed();
                sender.start(1);
            }
        });
        QObject::connect(raw, &QWebSocket::textMessageReceived, [&](const QString &text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.value(QStringLiteral("type")).toString() == QLatin1String("status")) {
                ++statuses;
                return;
            }
            const int id = message.value(QStringLiteral("id")).toString().toInt();
            if (id < 0 || id >= commands || sentAt[size_t(id)] < 0)
                return;
            latencies.push_back(double(clock.elapsed() - sentAt[size_t(id)]));
            sentAt[size_t(id)] = -1;
            const QString result = message.value(QStringLiteral("result")).toString();
            ++(result == QLatin1String("done")          ? done
                   : result == QLatin1String("ignored") ? ignored
                                                        : errors);
            if (++answered == commands)
                finish(0);
        });
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + code);
        raw->open(request);
        sockets.push_back(std::move(socket));
    }
    // Bounded whatever happens: connecting, the load, the wait for answers.
    QTimer::singleShot((seconds + 40) * 1000, &app, [&] {
        fprintf(stderr, "remote_load: deadline passed with %d of %d clients connected\n", connected, clients);
        finish(2);
    });
    return app.exec();
}
