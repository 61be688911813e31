/*
 * Compares the English and Chinese language files with each other and with the keys found in the
 * source code. The keys are collected by scanning the sources for string literals, so a key
 * assembled at run time is not seen.
 */
#include "client/core/XmlElement.h"
#include "tests/support/Testing.h"

#include <QDirIterator>
#include <QRegularExpression>

using namespace parlobox;

namespace {

QMap<QString, QString> textsOf(const QString& code) {
    QMap<QString, QString> texts;
    const auto file = XmlElement::parse(readFile(sourcePath("assets/lang/" + code + '/' + code + ".xml")));
    for (const XmlElement& node : file.value().children("node")) {
        const QString key = node.attribute("key");
        EXPECT_FALSE(texts.contains(key)) << key.toStdString() << " is there twice in " << code.toStdString();
        texts.insert(key, node.attribute("value"));
    }
    return texts;
}

// The result holds the first capture group, so a pattern needs one.
QSet<QString> matchesOf(const QString& pattern, const QString& text) {
    QSet<QString> found;
    for (const auto& match : QRegularExpression(pattern).globalMatch(text))
        found.insert(match.captured(1));
    return found;
}

/// Keys are written as whole literals of the shape "Screen_Meaning".
QSet<QString> keysInCode() {
    QString code;
    for (const char* folder : {"src/client", "src/ui", "src/app"})
        for (QDirIterator files(sourcePath(folder), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
             files.hasNext();)
            code += QString::fromUtf8(readFile(files.next()));
    return matchesOf(R"re("([A-Z]+[a-z][A-Za-z]*_[A-Za-z0-9_]+)")re", code);
}

TEST(LanguageFiles, HoldEveryKeyThatTheCodeUsesWithTheSamePlaceholders) {
    const auto english = textsOf("en_US");
    const auto chinese = textsOf("zh_CN");
    const auto used = keysInCode();
    // An empty scan would let the loop below pass without checking anything, so one known key must
    // be found first.
    ASSERT_TRUE(used.contains("UILogin_Title"));

    for (const QString& key : used)
        EXPECT_FALSE(english[key].isEmpty() || chinese[key].isEmpty()) << key.toStdString();
    EXPECT_EQ(english.keys(), chinese.keys());
    // Placeholders are compared as sets. A translation may reorder or repeat them, but not drop or
    // add one.
    for (const QString& key : english.keys())
        EXPECT_EQ(matchesOf(R"((\{\d\}))", english[key]), matchesOf(R"((\{\d\}))", chinese[key])) << key.toStdString();
}

} // namespace
