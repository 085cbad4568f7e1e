#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QObject;
class QWidget;
class PreviewingController;

// Our stand-in for the system's preview service: finds the preview plug-ins, picks the one that
// declares the file's MIME type, makes its controller and shows the preview in a window or
// writes it as a PNG image (for a file manager, as a thumbnail).
class PreviewHost final {
public:
    enum class Mode { Window, Render, Thumbnail, Help };

    // What the command line asks for; absent when it makes no sense.
    struct Command {
        Mode mode = Mode::Help;
        QString input;  // a path or a file:// URI
        QString output; // the PNG to write
        int size = 0;   // the thumbnail's longest side
    };
    static std::optional<Command> parse(const QStringList &arguments);
    static QString usage();

    // A plug-in as its metadata describes it.
    struct Extension {
        QString fileName;
        QString identifier;
        QString displayName;
        QString principalClass;
        QStringList contentTypes;
    };

    // Looks in the previewers folder beside the program.
    PreviewHost();

    // Shows or writes the preview (any mode but Help). The exit status: 0 on success, 1 when the
    // preview failed (the reason went to stderr).
    int run(const Command &command);

private:
    // The plug-in that previews the file's type; absent (and error set) when none does.
    std::optional<Extension> extensionFor(const QString &path, QString &error) const;
    // An instance of the extension's principal class; nullptr (and error set) when it can't be had.
    std::unique_ptr<QObject> makeController(const Extension &extension, QString &error) const;
    // Runs the controller's preparation to its completion; the error's text when it failed.
    std::optional<QString> prepare(PreviewingController &controller, const QString &path) const;
    bool write(QWidget *view, const Command &command, QString &error) const;

    QList<Extension> m_extensions;
};
