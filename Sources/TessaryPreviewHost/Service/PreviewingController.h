#pragma once

#include <QtPlugin>

#include <functional>
#include <system_error>

class QString;
class QWidget;

// What the principal class of a preview plug-in offers the host: a view controller that fills
// its view with the preview of one file. Everything is called on the GUI thread.
class PreviewingController {
public:
    // No error once the preview can be shown; otherwise the reason it can't.
    using CompletionHandler = std::function<void(std::error_code error)>;

    virtual ~PreviewingController() = default;

    // Built on first use. The controller deletes it with itself; a host that places it in a
    // window may also let the window delete it first.
    virtual QWidget *view() = 0;
    // Returns at once. The handler is called exactly once, later, on the GUI thread.
    virtual void preparePreviewOfFile(const QString &path, CompletionHandler completionHandler) = 0;
};

#define PreviewingController_iid "com.omvelstudio.Tessary.PreviewingController/1"
Q_DECLARE_INTERFACE(PreviewingController, PreviewingController_iid)
