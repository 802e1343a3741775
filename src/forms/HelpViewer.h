// The help viewer: the help book's pages with their contents beside them.
#pragma once

#include <QMainWindow>
#include <QHash>
#include <QUrl>

class QListWidget;
class QTextBrowser;

namespace kv {

class HelpViewer : public QMainWindow
{
    Q_OBJECT

public:
    // The one viewer of the help book whose contents page is `indexFile`.
    static HelpViewer *instance(const QString &indexFile);

    void showContents();
    // A page by name: "frmOhms", "frmOhms.html" or "frmOhms.html#txtVoltage".
    void showTopic(const QString &topic);
    // A page by topic number (topics.tsv); the contents when the number is unknown.
    void showTopicNumber(int number);

    QString currentPage() const;

private:
    explicit HelpViewer(const QString &indexFile);
    void open(const QUrl &url);
    // Marks the page shown in the contents list (none for a page not listed).
    void followPage(const QUrl &url);
    // Puts the viewer over the window the user is working in.
    void placeOverProgram();

    QString m_folder;
    QUrl m_index;
    QHash<int, QString> m_topics;
    QListWidget *m_contents;
    QTextBrowser *m_page;
};

}  // namespace kv
