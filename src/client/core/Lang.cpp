/*
 * Keeps one table of texts for each language code and looks keys up in the current one. A language
 * file is parsed into a local table first, so a broken file changes neither the stored texts nor
 * the current language.
 */
#include "client/core/Lang.h"

#include <QXmlStreamReader>

namespace parlobox {

bool Lang::addLang(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement())
        return false;
    const QString code = reader.attributes().value("value").toString();

    QHash<QString, QString> texts;
    while (reader.readNextStartElement()) {
        const QString key = reader.attributes().value("key").toString();
        // The first of several nodes with the same key wins.
        if (reader.name() == u"node" && !texts.contains(key))
            texts.insert(key, reader.attributes().value("value").toString());
        // Moves past the node's end tag. Otherwise the next readNextStartElement would stop there
        // and end the loop after one entry.
        reader.skipCurrentElement();
    }
    if (reader.hasError())
        return false;

    m_texts.insert(code, texts);
    m_current.modify([&](QString& current) { current = code; });
    return true;
}

QString Lang::getString(const QString& key) const {
    return m_texts.value(m_current()).value(key);
}

QString Lang::fill(QString text, std::initializer_list<Value> args) {
    int index = 0;
    // A placeholder that occurs twice is filled twice, and one without an argument stays in the
    // text.
    for (const Value& arg : args)
        text.replace('{' + QString::number(index++) + '}', arg.toString());
    return text;
}

} // namespace parlobox
