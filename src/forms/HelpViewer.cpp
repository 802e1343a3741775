/*
 * Shows the pages of an HTML help book in a window with the contents list beside them. The
 * constructor reads the contents page for the list and topics.tsv for the topic numbers, once for
 * the viewer's life. A topic number is turned into a page name and a name into a URL, which open
 * loads before it brings the window to the front. The page's sourceChanged signal then runs
 * followPage to mark the matching row, also after a link or Back, which do not pass through open.
 */
#include "forms/HelpViewer.h"

#include "core/ProgramValues.h"
#include "forms/FormWindow.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace kv {

// Closing the viewer deletes it (WA_DeleteOnClose) and so sets the QPointer to null; the next call
// builds a new one. Another index file replaces an open viewer. Pass an absolute path: m_index is
// made from one, so a relative path never matches it and would rebuild the viewer at each call.
HelpViewer *HelpViewer::instance(const QString &indexFile)
{
    static QPointer<HelpViewer> viewer;
    if (!viewer || viewer->m_index != QUrl::fromLocalFile(indexFile)) {
        delete viewer;
        viewer = new HelpViewer(indexFile);
    }
    return viewer;
}

HelpViewer::HelpViewer(const QString &indexFile)
    : m_folder(QFileInfo(indexFile).absolutePath()), m_index(QUrl::fromLocalFile(QFileInfo(indexFile).absoluteFilePath()))
{
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(app().program.ProgramTitle + QStringLiteral(" - Help"));
    resize(900, 620);

    m_contents = new QListWidget;
    m_contents->setObjectName(QStringLiteral("lstContents"));
    m_page = new QTextBrowser;
    m_page->setObjectName(QStringLiteral("txtPage"));
    m_page->setOpenExternalLinks(true);
    m_page->setSearchPaths({m_folder});
    auto *split = new QSplitter;
    split->addWidget(m_contents);
    split->addWidget(m_page);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 680});
    setCentralWidget(split);

    auto *bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    QAction *back = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous"), QIcon(QStringLiteral(":/icons/toolbar/moveprior.svg"))),
                                   QStringLiteral("&Back"), m_page, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    QAction *forward = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next"), QIcon(QStringLiteral(":/icons/toolbar/movenext.svg"))),
                                      QStringLiteral("&Forward"), m_page, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    bar->addAction(QIcon::fromTheme(QStringLiteral("go-home"), QIcon(QStringLiteral(":/icons/toolbar/return.svg"))),
                   QStringLiteral("&Contents"), this, &HelpViewer::showContents);
    connect(m_page, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_page, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The contents list follows the page: a link, Back, Forward or a topic.
    connect(m_page, &QTextBrowser::sourceChanged, this, &HelpViewer::followPage);
    auto *close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    // The shortcut works only once its action belongs to a widget, and this one is on no toolbar.
    addAction(close);

    // The contents list: every page the contents page links to, in order.
    QFile index(indexFile);
    if (index.open(QIODevice::ReadOnly)) {
        // Takes links to .html pages only. The excluded # and : leave out links to an anchor and
        // those with a scheme such as https:, and href must be the first attribute.
        static const QRegularExpression link(QStringLiteral("<a\\s+href=\"([^\"#:]+\\.html)\"[^>]*>(.*?)</a>"),
                                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QString html = QString::fromUtf8(index.readAll());
        auto *home = new QListWidgetItem(QStringLiteral("Contents"), m_contents);
        home->setData(Qt::UserRole, m_index);
        QStringList seen;
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // A page linked more than once is listed once, under the text of its first link.
            if (seen.contains(m.captured(1)))
                continue;
            seen << m.captured(1);
            QString title = m.captured(2);
            title.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            auto *item = new QListWidgetItem(title.simplified(), m_contents);
            item->setData(Qt::UserRole, QUrl::fromLocalFile(QDir(m_folder).filePath(m.captured(1))));
        }
    }
    connect(m_contents, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { open(item->data(Qt::UserRole).toUrl()); });
    connect(m_contents, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { open(item->data(Qt::UserRole).toUrl()); });

    QFile topics(QDir(m_folder).filePath(QStringLiteral("topics.tsv")));
    if (topics.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(topics.readAll()).split(QLatin1Char('\n'))) {
            // A line holds a number, a tab and a page: 12, a tab and frmOhms.html make topic 12
            // show that page. Lines without a number first or without a second field are skipped;
            // of a repeated number the last line counts.
            const QStringList fields = line.trimmed().split(QLatin1Char('\t'));
            bool ok = false;
            const int number = fields.value(0).toInt(&ok);
            if (ok && fields.size() >= 2)
                m_topics.insert(number, fields[1]);
        }
    }
}

void HelpViewer::open(const QUrl &url)
{
    m_page->setSource(url);
    // Placed only while hidden, so a viewer the user has moved stays where it is when another
    // topic opens.
    if (!isVisible())
        placeOverProgram();
    show();
    raise();
    activateWindow();
}

void HelpViewer::followPage(const QUrl &url)
{
    // The list holds pages without anchors, so frmOhms.html#txtVoltage must lose its anchor to
    // match the row of frmOhms.html.
    const QUrl page = url.adjusted(QUrl::RemoveFragment);
    for (int row = 0; row < m_contents->count(); ++row) {
        if (m_contents->item(row)->data(Qt::UserRole).toUrl() == page) {
            // Setting the row emits neither itemClicked nor itemActivated, so the page is not
            // opened again from here.
            m_contents->setCurrentRow(row);
            return;
        }
    }
    m_contents->setCurrentRow(-1);
}

void HelpViewer::placeOverProgram()
{
    QWidget *over = QApplication::activeWindow();
    if (!over || over == this) {
        over = nullptr;
        for (FormWindow *window : FormWindow::loadedWindows())
            if (window->isVisible())
                over = window;  // the last shown is on top
    }
    if (!over)
        return;
    // Shrinks the window to nine tenths of the free screen area but never enlarges it: on 800 x
    // 600, a size of 900 x 620 becomes 720 x 540.
    if (const QScreen *screen = over->screen())
        resize(size().boundedTo(screen->availableGeometry().size() * 9 / 10));
    QRect place(QPoint(), frameGeometry().size());
    place.moveCenter(over->frameGeometry().center());
    if (const QScreen *screen = over->screen()) {
        const QRect area = screen->availableGeometry();
        // Keeps the centred window on the screen. right() is the last pixel inside, hence the + 1:
        // an area from 0 to 1919 and a width of 900 allow a left edge up to 1020. The qMax keeps
        // the upper bound from falling below the lower one, so a window wider than the area starts
        // at its left edge.
        place.moveLeft(qBound(area.left(), place.left(), qMax(area.left(), area.right() - place.width() + 1)));
        place.moveTop(qBound(area.top(), place.top(), qMax(area.top(), area.bottom() - place.height() + 1)));
    }
    move(place.topLeft());
}

void HelpViewer::showContents()
{
    open(m_index);
}

void HelpViewer::showTopic(const QString &topic)
{
    // "frmOhms#txtVoltage" gives the page frmOhms.html and the anchor txtVoltage. When the page
    // does not exist, the anchor is dropped and the contents appear.
    QString page = topic.section(QLatin1Char('#'), 0, 0);
    const QString anchor = topic.section(QLatin1Char('#'), 1);
    if (!page.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        page += QStringLiteral(".html");
    const QString path = QDir(m_folder).filePath(page);
    if (!QFileInfo::exists(path)) {
        showContents();
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    open(url);
}

void HelpViewer::showTopicNumber(int number)
{
    const auto found = m_topics.constFind(number);
    if (found == m_topics.constEnd())
        showContents();
    else
        showTopic(*found);
}

// Gives the name in a form showTopic accepts, with the anchor if there is one; empty before a page
// has been loaded.
QString HelpViewer::currentPage() const
{
    const QUrl source = m_page->source();
    QString page = QFileInfo(source.toLocalFile()).fileName();
    if (source.hasFragment())
        page += QLatin1Char('#') + source.fragment();
    return page;
}

}  // namespace kv
