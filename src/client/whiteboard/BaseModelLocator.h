/*
 * Holds the drawing settings as observable values and lists them by name in fields(), which lets
 * the code that stores them work without knowing each member. Initial values given here count as
 * first-run defaults unless firstRunRecord() replaces them.
 */
#pragma once

#include "client/core/Fields.h"

namespace parlobox {

class Lang;
class ShareObjUtil;

/// The settings of the drawing tools, and the device's record of them. Colours are 24-bit RGB, alphas run from 0 to 1.
class BaseModelLocator {
public:
    // Both references are kept, so the two objects must outlive this one. firstRunRecord() also
    // uses this constructor for its scratch object, which is why it must not load or store
    // anything.
    BaseModelLocator(ShareObjUtil& stores, const Lang& lang) : m_stores(stores), m_lang(lang) {}

    /// Loads the settings. A first run stores its defaults, so the language files must be there.
    void getWBLSO();
    /// Changes a setting here and in the record; nothing happens before the record exists.
    void setWBLSO(const QString& name, const Value& value);

    // These five go with every stroke.
    Observable<double> wbLineSize;
    // Has no initial value here; firstRunRecord() sets it to 1, which is fully opaque.
    Observable<double> wbLineAlpha;
    // Takes its first-run value from the same language text as the arrow, marker, pointer and
    // highlight alphas.
    Observable<double> wbFillAlpha;
    Observable<double> wbLineColor;
    // A light grey, with 0xEA = 234 in each of the three channels.
    Observable<double> wbFillColor = 0xEAEAEA;

    // The record holds these too, though no tool reads them.
    Observable<double> wbArrowShapeLineThickness;
    // On a first run the arrow, marker, pointer and highlight thicknesses and wbLineSize all get
    // the same number, or 0 if its text is empty.
    Observable<double> wbMarkerShapeLineThickness;
    Observable<double> wbPointerShapeLineThickness;
    Observable<double> wbHighlightShapeLineThickness;
    // Has a language text of its own, and falls back to 2.
    Observable<double> wbSimpleShapeLineThickness;
    Observable<double> wbArrowShapeAlpha;
    Observable<double> wbMarkerShapeAlpha;
    Observable<double> wbPointerShapeAlpha;
    Observable<double> wbHighlightShapeAlpha;
    // Falls back to 1 if its language text is empty.
    Observable<double> wbSimpleShapeAlpha;
    Observable<double> wbArrowShapeLineColor;
    // Pure red: 255, 0, 0.
    Observable<double> wbMarkerShapeLineColor = 0xFF0000;
    Observable<double> wbPointerShapeLineColor;
    Observable<double> wbHighlightShapeLineColor;
    Observable<double> wbSimpleShapeLineColor;
    // Pure yellow: 255, 255, 0.
    Observable<double> wbHighlightShapePrimaryColor = 0xFFFF00;
    Observable<double> wbSimpleShapePrimaryColor = 0xEAEAEA;
    Observable<bool> wbTextBold;
    Observable<bool> wbTextItalic;
    Observable<bool> wbTextUnderline;
    Observable<bool> wbTextBullet;
    Observable<QString> wbTextAlign = "left";
    Observable<double> wbTextFontSize = 16;
    Observable<double> wbTextColor;
    Observable<double> wbFontColor;
    // Falls back to 5 if its language text is empty.
    Observable<double> wbRubberSize;
    Observable<bool> wbRoundRectangleFlag;

    // The visitor gets a name and a mutable reference, and must accept double, bool and QString
    // fields alike. The names are also the keys that setWBLSO() compares and stores under, so a
    // renamed key no longer matches existing records, and a setting missing here cannot be changed
    // through setWBLSO().
    void fields(auto&& visit) {
        visit("wbLineSize", wbLineSize);
        visit("wbLineAlpha", wbLineAlpha);
        visit("wbFillAlpha", wbFillAlpha);
        visit("wbLineColor", wbLineColor);
        visit("wbFillColor", wbFillColor);
        visit("wbArrowShapeLineThickness", wbArrowShapeLineThickness);
        visit("wbMarkerShapeLineThickness", wbMarkerShapeLineThickness);
        visit("wbPointerShapeLineThickness", wbPointerShapeLineThickness);
        visit("wbHighlightShapeLineThickness", wbHighlightShapeLineThickness);
        visit("wbSimpleShapeLineThickness", wbSimpleShapeLineThickness);
        visit("wbArrowShapeAlpha", wbArrowShapeAlpha);
        visit("wbMarkerShapeAlpha", wbMarkerShapeAlpha);
        visit("wbPointerShapeAlpha", wbPointerShapeAlpha);
        visit("wbHighlightShapeAlpha", wbHighlightShapeAlpha);
        visit("wbSimpleShapeAlpha", wbSimpleShapeAlpha);
        visit("wbArrowShapeLineColor", wbArrowShapeLineColor);
        visit("wbMarkerShapeLineColor", wbMarkerShapeLineColor);
        visit("wbPointerShapeLineColor", wbPointerShapeLineColor);
        visit("wbHighlightShapeLineColor", wbHighlightShapeLineColor);
        visit("wbSimpleShapeLineColor", wbSimpleShapeLineColor);
        visit("wbHighlightShapePrimaryColor", wbHighlightShapePrimaryColor);
        visit("wbSimpleShapePrimaryColor", wbSimpleShapePrimaryColor);
        visit("wbTextBold", wbTextBold);
        visit("wbTextItalic", wbTextItalic);
        visit("wbTextUnderline", wbTextUnderline);
        visit("wbTextBullet", wbTextBullet);
        visit("wbTextAlign", wbTextAlign);
        visit("wbTextFontSize", wbTextFontSize);
        visit("wbTextColor", wbTextColor);
        visit("wbFontColor", wbFontColor);
        visit("wbRubberSize", wbRubberSize);
        visit("wbRoundRectangleFlag", wbRoundRectangleFlag);
    }

private:
    // Computes the defaults without changing this object or the store.
    Object firstRunRecord() const;

    ShareObjUtil& m_stores;
    const Lang& m_lang;
};

} // namespace parlobox
