/*
 * Generates message objects by walking a record's declared fields: record() default-constructs a
 * T, and for each field the overload of value() that fits its static type supplies the content.
 * Nested records lead back into record() one level deeper, until the depth limit ends the
 * recursion.
 */
#pragma once

#include "client/core/Fields.h"

#include <QHash>

namespace parlobox {

/// Well-formed room messages, built from the record declarations, that name `id` wherever they name a user.
class Samples {
public:
    explicit Samples(QString id) : m_id(std::move(id)) {}

    /// The message of this type, without its "red5Type"; an empty record for a type without a declaration.
    Object of(const QString& red5Type) const;

    template <HasFields T>
    Object record(int depth = 0) const {
        // Serves only to name the fields and give their types; its default values are not read.
        T record;
        Object object;
        record.fields(
            [&](const char* name, auto& field, auto&&...) { object.append(name, value(name, field, depth)); });
        return object;
    }

private:
    Value value(const char* name, const Text&, int) const { return isId(name) ? Value(m_id) : Value("1"); }
    Value value(const char* name, const QString&, int) const { return isId(name) ? Value(m_id) : Value("1"); }
    Value value(const char*, const double&, int) const { return 1; }
    Value value(const char*, const int&, int) const { return 1; }
    Value value(const char*, const bool&, int) const { return true; }
    Value value(const char* name, const Value&, int) const { return isId(name) ? Value(m_id) : Value("1"); }
    template <typename T>
    Value value(const char* name, const Observable<T>&, int depth) const {
        return value(name, T{}, depth);
    }
    template <HasFields T>
    Value value(const char*, const T&, int depth) const {
        // Records that contain each other would recurse without end. Starting at depth 0, records
        // are built down to depth 3, and a record nested in that last one becomes null.
        return depth < 3 ? Value(record<T>(depth + 1)) : Value(nullptr);
    }
    template <typename T>
    Value value(const char*, const std::shared_ptr<T>&, int depth) const {
        return depth < 3 ? Value(record<T>(depth + 1)) : Value(nullptr);
    }
    template <typename T>
    Value value(const char* name, const std::vector<T>&, int depth) const {
        // Two equal elements, at an unchanged depth: only records count as levels.
        return List{value(name, T{}, depth), value(name, T{}, depth)};
    }
    template <typename T>
    Value value(const char*, const T&, int) const {
        return "1";
    }

    static bool isId(const char* name);

    QString m_id;
};

} // namespace parlobox
