#pragma once

#include "client/core/XmlElement.h"
#include "platform/http/Http.h"

namespace parlobox {

class Lang;
class Notices;
class Random;
struct QmliveModelLocator;

struct ProxyReply {
    enum class Outcome { Success, Refused, Unreadable, TransportFailure };

    Outcome outcome = Outcome::TransportFailure;
    /// Empty unless the reply could be read.
    XmlElement root;

    bool succeeded() const { return outcome == Outcome::Success; }
    /// The server's answer could be read, whatever it says.
    bool answered() const { return outcome == Outcome::Success || outcome == Outcome::Refused; }
    QString resultInfo() const { return root.text("resultInfo"); }

    /// Servers surround the document with stray output, so it is cut out of the body first.
    static ProxyReply read(const HttpReply& reply);
};

struct ProxyCall {
    QString action;
    /// Free texts are the caller's to pass through encodeChinese.
    Form params;
    /// Adds `userID` (unless given), `account` and `password`, for a call that records something for the user.
    bool asUser = false;
    bool busyCursor = false;
    HttpMethod method = HttpMethod::Get;
};

/// The service's HTTP API and its conventions.
class ProxyApi {
public:
    using Handler = std::function<void(const ProxyReply&)>;

    ProxyApi(const QmliveModelLocator& model, const Lang& lang, Http& http, Random& random, Notices& notices)
        : m_model(model), m_lang(lang), m_http(http), m_random(random), m_notices(notices) {}

    /// Adds the action, `lang`, `userParameter` and `rnd`. The request dies with `owner`.
    void call(const ProxyCall& call, QObject* owner, Handler onReply = {});

    /// A request to any address, with `rnd` added and the busy indicator on demand.
    void httpLoader(const QString& url, Form params, QObject* owner, HttpHandler onDone,
                    HttpMethod method = HttpMethod::Post, bool busyCursor = false);

    /// Archives a chat line, unless the room keeps no chat. Nothing is told of the outcome.
    /// `message` is the line as sent, read by the names of its fields.
    void httpSaveChatProxy(const Value& message, QObject* owner);

    /// Some services decode free texts twice; `encodeChineseFlag` says so.
    QString encodeChinese(const QString& text) const;
    /// A random fraction that keeps caches out of the way.
    QString rnd();
    /// The busy indicator shows while any such token lives.
    [[nodiscard]] std::shared_ptr<void> showBusy();

private:
    const QmliveModelLocator& m_model;
    const Lang& m_lang;
    Http& m_http;
    Random& m_random;
    Notices& m_notices;
    std::weak_ptr<void> m_busy;
};

} // namespace parlobox
