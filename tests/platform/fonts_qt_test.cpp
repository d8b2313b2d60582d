// Every character of every text of every language is in the font that the Qt
// backend draws it in: the board's panel and the dialogs in the language's
// face (that face itself, with no fallback font standing in), the menus and
// boxes in Qt's own fonts with the fallbacks fontconfig gives them.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QTest>

#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
#include "resources/resources.h"

namespace {

// The characters of the texts that the test says the font lacks, once each.
template <typename Has>
QString Missing(const std::vector<std::string>& texts, Has has)
{
    QString missing;
    for (const std::string& text : texts)
        for (char32_t c : QString::fromStdString(text).toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            if (!has(c) && !missing.contains(one)) missing += one;
        }
    return missing;
}

} // namespace

class FontsQtTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PlatformStartup(0, nullptr); }
    void cleanupTestCase() { PlatformShutdown(); }

    void everyCharacterIsInTheFontThatDrawsIt_data()
    {
        QTest::addColumn<int>("language");
        for (int language = 0; language < LANGUAGE_COUNT; ++language)
            QTest::newRow(LanguageCodes[language]) << language;
    }

    void everyCharacterIsInTheFontThatDrawsIt()
    {
        QFETCH(int, language);
        const std::vector<std::string> texts = LanguageTexts(language);
        QVERIFY(texts.size() > 20);
        // The dialogs take the face of the panel.
        for (const char* name : {"#500", "ABOUTDLG"})
            QCOMPARE(QString::fromUtf8(FindDialogResource(name, language)->fontFace),
                     QString::fromUtf8(TextFace(language)));

        // The panel's and the dialogs' sizes: what the face resolves to must
        // hold every character itself.
        for (const auto& [height, width] : {std::pair{32, 16}, std::pair{14, 7}}) {
            const QFont font = QtGameFont(TextFace(language), height, width);
            const QRawFont raw = QRawFont::fromFont(font);
            QVERIFY2(raw.isValid(), qPrintable(font.family()));
            QCOMPARE(Missing(texts, [&](char32_t c) { return raw.supportsCharacter(c); }), QString());
        }
        for (const char* widget : {"QMenu", "QMenuBar", "QMessageBox"}) {
            const QFontMetrics metrics(QApplication::font(widget));
            QCOMPARE(Missing(texts, [&](char32_t c) { return metrics.inFontUcs4(c); }), QString());
        }
    }

    // The faces beside the game face find a font of fixed pitch whose
    // half-width letters and Han keep to their cells.
    void otherFacesAreOfFixedPitch()
    {
        for (int language = 0; language < LANGUAGE_COUNT; ++language) {
            const QFont font = QtGameFont(TextFace(language), 32, 16);
            const QFontMetrics metrics(font);
            const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
            QVERIFY2(std::abs(digit - 16) <= 1, LanguageCodes[language]);
            QVERIFY2(metrics.horizontalAdvance(QStringLiteral("W")) == digit, LanguageCodes[language]);
            QVERIFY2(metrics.horizontalAdvance(QStringLiteral("i")) == digit, LanguageCodes[language]);
        }
    }
};

QTEST_MAIN(FontsQtTest)
#include "fonts_qt_test.moc"
