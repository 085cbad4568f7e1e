#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class AppModel;
class ElidedLabel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace WelcomeParts {
class DropArea;
class AppIconView;
} // namespace WelcomeParts

// One file opened before: its kind badge, name, folder and facts; a click opens it.
class RecentRow final : public QWidget {
    Q_OBJECT
public:
    RecentRow(const QString &path, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    QString name() const;
    QString folder() const;
    QString factsText() const;
    // The size and how long ago the file changed, "4.9 kB · 3 hr. ago"; empty for a file that
    // can't be read.
    static QString facts(const QString &path, const QDateTime &now = QDateTime::currentDateTime());
    // "5 sec. ago", "3 hr. ago", "2 days ago", "in 1 min.": the largest whole unit.
    static QString relative(const QDateTime &when, const QDateTime &now);
    // The folder with the home folder written "~".
    static QString folderOf(const QString &path);

Q_SIGNALS:
    void picked();
    void revealAsked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_path;
    ElidedLabel *m_name = nullptr;
    ElidedLabel *m_folder = nullptr;
    QLabel *m_facts = nullptr;
    bool m_hovering = false;
};

// The detail area with no table open: the application icon and the drop area with its Open
// button, the shortcut hints, and the files opened before that still exist. It scrolls, so it
// never sets the window's size, and follows files dragged over its window itself.
class Welcome final : public QWidget {
    Q_OBJECT

public:
    explicit Welcome(AppModel &model, QWidget *parent = nullptr);

    // The recent files on show: those that still exist, the first six.
    static QStringList recents(const AppModel &model);
    QString heading() const;
    bool dropping() const { return m_dropping; }
    void setDropping(bool dropping);
    QList<RecentRow *> rows() const;
    // The drop area's border as drawn now: the theme's tint, strong while files are dragged.
    QColor dropBorder() const;
    QWidget *dropArea() const;
    QWidget *appIcon() const;

    // The heading while files are read: "Reading " with the first few names and how many more.
    static QString reading(const QStringList &opening);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    // The drop area with its texts and button, the key hints and the recent files.
    QWidget *makeDropArea(QWidget *page);
    // The heading, which names the files being read, and what opens.
    QVBoxLayout *makeTexts();
    QHBoxLayout *makeHints(QWidget *page);
    QWidget *makeRecent(QWidget *page);
    void updateHeading();
    void watchWindow();

    AppModel &m_model;
    WelcomeParts::DropArea *m_target = nullptr;
    WelcomeParts::AppIconView *m_icon = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_open = nullptr;
    QWidget *m_recent = nullptr;
    QVBoxLayout *m_list = nullptr;
    QPointer<QObject> m_watched;
    bool m_dropping = false;
};
