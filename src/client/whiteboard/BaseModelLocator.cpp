/*
 * Loads the drawing settings from the device's record and writes single changes back to it. The
 * defaults combine the initial values in the class with numbers from the language texts.
 */
#include "client/whiteboard/BaseModelLocator.h"

#include "client/core/Lang.h"
#include "client/core/ShareObjUtil.h"

namespace parlobox {

namespace {

// Under another name, getWBLSO() would find no existing record and start from the defaults again.
constexpr char RECORD_NAME[] = "wbLSO1607_";

} // namespace

void BaseModelLocator::getWBLSO() {
    const Object firstRun = firstRunRecord();
    // A record that lacks a setting still draws visibly.
    assign(*this, firstRun);
    if (const auto record = m_stores.getLocalShareObj(RECORD_NAME))
        assignPresent(*this, *record);
    else
        m_stores.setLocalShareObj(RECORD_NAME, firstRun);
}

void BaseModelLocator::setWBLSO(const QString& name, const Value& value) {
    if (!m_stores.getLocalShareObj(RECORD_NAME))
        return;
    // A name that matches no setting changes nothing. The value is read back from the field, so
    // the record gets it in the field's own type.
    fields([&](const char* setting, auto& field) {
        if (name != setting)
            return;
        assign(field, value);
        m_stores.update(RECORD_NAME, {{name, toValue(field)}});
    });
}

Object BaseModelLocator::firstRunRecord() const {
    // The fallback replaces an empty text only: without a rubber size text, the size is 5.
    const auto number = [this](const char* key, double fallback = 0) {
        const QString text = m_lang.getString(key);
        return text.isEmpty() ? fallback : toNumber(text);
    };
    // A scratch object collects the defaults, so observers of this one see none of the
    // intermediate values.
    BaseModelLocator first(m_stores, m_lang);
    for (auto* setting : {&first.wbArrowShapeLineThickness, &first.wbMarkerShapeLineThickness,
                          &first.wbPointerShapeLineThickness, &first.wbHighlightShapeLineThickness, &first.wbLineSize})
        *setting = number("WBMarkerShapeFactory_ShapeLineThickness");
    for (auto* setting : {&first.wbArrowShapeAlpha, &first.wbMarkerShapeAlpha, &first.wbPointerShapeAlpha,
                          &first.wbHighlightShapeAlpha, &first.wbFillAlpha})
        *setting = number("WBMarkerShapeFactory_ShapeAlpha");
    first.wbSimpleShapeLineThickness = number("WBSimpleShapeFactory_ShapeLineThickness", 2);
    first.wbSimpleShapeAlpha = number("WBSimpleShapeFactory_ShapeAlpha", 1);
    first.wbRubberSize = number("WBSimpleShapeFactory_RubberSize", 5);
    first.wbLineAlpha = 1;
    return toValue(first).object();
}

} // namespace parlobox
