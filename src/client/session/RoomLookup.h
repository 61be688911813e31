#pragma once

namespace parlobox {

struct QmliveModelLocator;
class XmlElement;

/// Makes the `room` element of a "roomInfo" reply the current room, with its settings in place of the last room's.
void adoptRoom(QmliveModelLocator& model, const XmlElement& element);

/// Gives the own user the role that the reply's `user` element says he has in this room.
void adoptRole(QmliveModelLocator& model, const XmlElement& element);

} // namespace parlobox
