#include "PreviewHost.h"

#include "PreviewExtension.h"
#include "PreviewingController.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPluginLoader>
#include <QThreadPool>
#include <QUrl>
#include <QWidget>

#include <charconv>
#include <cstdio>

namespace {

// Where plug-ins live, from the program's own folder.
constexpr auto previewersFolder = "../lib/tessary/previewers";
// A rendered picture waits this long for the preview's background work (the count of a long
// file's lines), so that the footer gives the total; a thumbnail doesn't wait.
constexpr int renderSettleMilliseconds = 5000;
// The view's size for a thumbnail, scaled afterwards to the size asked for.
constexpr int thumbnailSide = 600;
constexpr int largestThumbnail = 4096;

QString translated(const char *text)
{
    return QCoreApplication::translate("PreviewHost", text);
}

void complain(const QString &message)
{
    std::fprintf(stderr, "tessary-preview: %s\n", qUtf8Printable(message));
}

std::optional<int> parseSize(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    int value = 0;
    const auto [end, error] = std::from_chars(bytes.constBegin(), bytes.constEnd(), value);
    if (error != std::errc() || end != bytes.constEnd() || value < 1 || value > largestThumbnail)
        return std::nullopt;
    return value;
}

// File managers hand thumbnailers a path or a file:// URI.
std::optional<QString> localPath(const QString &input)
{
    if (!input.startsWith(u"file:"))
        return input;
    const QUrl url(input);
    // Qt takes file://host/path for a local file on a network share; we don't.
    if (!url.isLocalFile() || (!url.host().isEmpty() && url.host() != u"localhost"))
        return std::nullopt;
    return url.toLocalFile();
}

} // namespace

std::optional<PreviewHost::Command> PreviewHost::parse(const QStringList &arguments)
{
    Command command;
    if (arguments.size() == 1 && (arguments[0] == u"-h" || arguments[0] == u"--help"))
        return command;
    if (arguments.size() == 1 && !arguments[0].startsWith(u'-') && arguments[0] != u"render") {
        command.mode = Mode::Window;
        command.input = arguments[0];
        return command;
    }
    if (arguments.size() == 4 && arguments[0] == u"-s") {
        const std::optional<int> size = parseSize(arguments[1]);
        if (!size)
            return std::nullopt;
        command.mode = Mode::Thumbnail;
        command.size = *size;
        command.input = arguments[2];
        command.output = arguments[3];
        return command;
    }
    if (arguments.size() == 4 && arguments[0] == u"render") {
        command.mode = Mode::Render;
        if (arguments[1] == u"-o" && !arguments[3].startsWith(u'-')) {
            command.output = arguments[2];
            command.input = arguments[3];
            return command;
        }
        if (arguments[2] == u"-o" && !arguments[1].startsWith(u'-')) {
            command.input = arguments[1];
            command.output = arguments[3];
            return command;
        }
    }
    return std::nullopt;
}

QString PreviewHost::usage()
{
    //: The preview host's help; the command forms stay as they are
    return translated("Shows the preview of a delimited text file, or writes it as a PNG image.\n"
                      "\n"
                      "  tessary-preview FILE                  show the preview in a window\n"
                      "  tessary-preview render FILE -o OUT    write the preview to OUT\n"
                      "  tessary-preview -s SIZE IN OUT        write a thumbnail of at most SIZE "
                      "pixels to OUT\n");
}

PreviewHost::PreviewHost()
{
    const QDir folder(QDir(QCoreApplication::applicationDirPath()).filePath(previewersFolder));
    const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!QLibrary::isLibrary(file.fileName()))
            continue;
        // The metadata comes without loading the library.
        const QPluginLoader loader(file.absoluteFilePath());
        const QJsonObject meta = loader.metaData();
        if (meta.value(u"IID").toString() != QLatin1StringView(PreviewExtension_iid))
            continue;
        const QJsonObject data = meta.value(u"MetaData").toObject();
        Extension extension;
        extension.fileName = file.absoluteFilePath();
        extension.identifier = data.value(u"identifier").toString();
        extension.displayName = data.value(u"displayName").toString();
        extension.principalClass = data.value(u"principalClass").toString();
        for (const QJsonValue &type : data.value(u"contentTypes").toArray())
            extension.contentTypes.append(type.toString());
        if (!extension.principalClass.isEmpty() && !extension.contentTypes.isEmpty())
            m_extensions.append(extension);
    }
}

std::optional<PreviewHost::Extension> PreviewHost::extensionFor(const QString &path,
                                                                QString &error) const
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const Extension &extension : m_extensions) {
        for (const QString &declared : extension.contentTypes) {
            if (type.inherits(declared))
                return extension;
        }
    }
    if (m_extensions.isEmpty()) {
        //: The preview host found no plug-in; %1 is the folder it looked in
        error = translated("No preview plug-in was found in %1.")
                    .arg(QDir::cleanPath(
                        QDir(QCoreApplication::applicationDirPath()).filePath(previewersFolder)));
    } else {
        //: The preview host has no plug-in for a file; %1 is the file's MIME type
        error = translated("No preview plug-in shows files of type %1.").arg(type.name());
    }
    return std::nullopt;
}

std::unique_ptr<QObject> PreviewHost::makeController(const Extension &extension,
                                                     QString &error) const
{
    // Never unloaded: a plug-in's background work may outlive its controller.
    QPluginLoader loader(extension.fileName);
    QObject *root = loader.instance();
    auto *plugin = qobject_cast<PreviewExtension *>(root);
    if (!plugin) {
        //: The preview host couldn't load a plug-in; %1 is its file, %2 the reason
        error = translated("The preview plug-in %1 didn't load: %2")
                    .arg(extension.fileName, loader.errorString());
        return nullptr;
    }
    for (const QMetaObject *type : plugin->classes()) {
        if (QLatin1StringView(type->className()) != extension.principalClass)
            continue;
        std::unique_ptr<QObject> object(type->newInstance());
        if (object && qobject_cast<PreviewingController *>(object.get()))
            return object;
    }
    //: The preview host couldn't make a plug-in's controller; %1 is the class, %2 the plug-in
    error = translated("The preview plug-in %2 has no usable class %1.")
                .arg(extension.principalClass, extension.fileName);
    return nullptr;
}

std::optional<QString> PreviewHost::prepare(PreviewingController &controller,
                                            const QString &path) const
{
    QEventLoop loop;
    bool done = false;
    std::error_code failure;
    controller.preparePreviewOfFile(path, [&](std::error_code error) {
        failure = error;
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
    if (failure)
        return QString::fromStdString(failure.message());
    return std::nullopt;
}

bool PreviewHost::write(QWidget *view, const Command &command, QString &error) const
{
    if (command.mode == Mode::Thumbnail)
        view->resize(thumbnailSide, thumbnailSide);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->show();
    if (command.mode == Mode::Render) {
        QThreadPool::globalInstance()->waitForDone(renderSettleMilliseconds);
        QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::processEvents();
    QImage image = view->grab().toImage();
    if (command.mode == Mode::Thumbnail) {
        image =
            image.scaled(command.size, command.size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull() || !image.save(command.output, "PNG")) {
        //: The preview host couldn't write its picture; %1 is the file
        error = translated("Couldn't write %1.").arg(command.output);
        return false;
    }
    return true;
}

int PreviewHost::run(const Command &command)
{
    const std::optional<QString> path = localPath(command.input);
    if (!path) {
        //: The preview host was given a web address; %1 is it
        complain(translated("%1 is not a local file.").arg(command.input));
        return 1;
    }
    QString error;
    const std::optional<Extension> extension = extensionFor(*path, error);
    if (!extension) {
        complain(error);
        return 1;
    }
    const std::unique_ptr<QObject> object = makeController(*extension, error);
    if (!object) {
        complain(error);
        return 1;
    }
    auto *controller = qobject_cast<PreviewingController *>(object.get());
    QWidget *view = controller->view();
    if (command.mode == Mode::Window) {
        //: The preview window's title; %1 is the file's name
        view->setWindowTitle(translated("%1 \u2014 Preview").arg(QFileInfo(*path).fileName()));
        view->show();
    }
    if (const std::optional<QString> failure = prepare(*controller, *path); failure) {
        complain(QStringLiteral("%1: %2").arg(*path, *failure));
        return 1;
    }
    if (command.mode == Mode::Window)
        return QCoreApplication::exec();
    if (!write(view, command, error)) {
        complain(error);
        return 1;
    }
    return 0;
}
