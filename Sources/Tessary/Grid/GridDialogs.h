#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The questions the grid asks the person. The application answers with message boxes; tests
// answer with their own.
class GridDialogs {
public:
    struct Answer {
        bool accepted = false;
        bool suppress = false;
        QString text;
    };
    struct Question {
        QString message;
        QString informative;
        QString accept;
        QString cancel;
        QString suppression;
        // A text field holding this when given.
        std::optional<QString> text;
    };

    virtual ~GridDialogs() = default;
    // Calls then with the answer; on the window when there is one.
    virtual void ask(const Question &question, QWidget *window,
                     std::function<void(Answer)> then) = 0;

    // The one in use; message boxes unless replaced.
    static GridDialogs &shared();
    static void replace(GridDialogs *dialogs);
};
