// The program's message boxes: plain text whatever the text holds, and the
// captions a message gives its buttons, with the answers they stand for.
#include "forms/WidgetSeams.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kv;

class tst_WidgetSeams : public QObject
{
    Q_OBJECT

private slots:
    void messagesArePlainTextWithTheirCaptions_data()
    {
        QTest::addColumn<int>("pressed");  // the button pressed, by its place
        QTest::addColumn<int>("answer");
        QTest::newRow("first") << 0 << int(Msg::AnswerYes);
        QTest::newRow("second") << 1 << int(Msg::AnswerNo);
        QTest::newRow("third") << 2 << int(Msg::AnswerCancel);
    }

    void messagesArePlainTextWithTheirCaptions()
    {
        QFETCH(int, pressed);
        QFETCH(int, answer);
        const auto seam = makeWidgetDialogs();
        // Text from an update site or a driver: a link in it stays text.
        const QString text = QStringLiteral("<a href=\"file:///etc\">Index of /KELVANE</a>");
        Qt::TextFormat format = Qt::AutoText;
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            const QList<QAbstractButton *> buttons = box->buttons();
            for (QAbstractButton *button : buttons)
                captions << button->text();
            QPushButton *target = nullptr;
            for (QAbstractButton *button : buttons)
                if (button->text() == QStringList{"&Try Again", "Use &Local Catalogue", "&End Program"}[pressed])
                    target = qobject_cast<QPushButton *>(button);
            QVERIFY(target);
            target->click();
        });
        const int got = seam->message(
            MessageRequest{text, Msg::YesNoCancel, QStringLiteral("Title"), {"&Try Again", "Use &Local Catalogue", "&End Program"}});
        QCOMPARE(format, Qt::PlainText);
        captions.sort();
        QCOMPARE(captions, (QStringList{"&End Program", "&Try Again", "Use &Local Catalogue"}));
        QCOMPARE(got, answer);
    }
};

QTEST_MAIN(tst_WidgetSeams)
#include "tst_WidgetSeams.moc"
