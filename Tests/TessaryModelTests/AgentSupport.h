#pragma once

#include "Model/Agents/AgentService.h"
#include "ModelSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A model of the test's own with an agent service over it, its socket in the test's folder.
struct AgentModel : TestModel {
    std::unique_ptr<AgentService> service;

    // arguments: the launch arguments of the run ("-renderWindow x" for automation mode).
    explicit AgentModel(const QStringList &arguments = {})
        : TestModel(arguments)
    {
        service = std::make_unique<AgentService>(*settings, model.get(),
                                                 QFile::encodeName(socket()).toStdString());
    }
    ~AgentModel() { service.reset(); }

    QString socket() const { return dir.filePath(QStringLiteral("support/agent.sock")); }

    // One request line through the service as the socket would hand it over, its answer as
    // the agent reads it.
    QJsonObject ask(const QByteArray &line) { return whole(await(service->handle(line))); }
    static QJsonObject whole(const AgentService::Answer &answer)
    {
        return QJsonDocument::fromJson(AgentService::written(answer)).object();
    }
    QJsonObject ask(const QString &tool, const QJsonObject &args = {},
                    const QString &client = QStringLiteral("tests"))
    {
        return ask(request(tool, args, client));
    }
    // The result of a tool that worked; fails the test otherwise.
    QJsonObject result(const QString &tool, const QJsonObject &args = {})
    {
        const QJsonObject answer = ask(tool, args);
        if (!answer.value(QLatin1StringView("ok")).toBool())
            qWarning("%s failed: %s", qPrintable(tool),
                     qPrintable(answer.value(QLatin1StringView("error")).toString()));
        return answer.value(QLatin1StringView("result")).toObject();
    }
    // The sentence of a tool that failed; empty when it worked.
    QString error(const QString &tool, const QJsonObject &args = {})
    {
        return ask(tool, args).value(QLatin1StringView("error")).toString();
    }

    static QByteArray request(const QString &tool, const QJsonObject &args = {},
                              const QString &client = QStringLiteral("tests"))
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("tool"), tool},
                                         {QStringLiteral("args"), args},
                                         {QStringLiteral("client"), client}})
            .toJson(QJsonDocument::Compact);
    }
};
