/*
 * Sets up the features one after another on the same Service, each through its own add function.
 * Those functions are declared here and not in headers, so a signature that differs from its
 * definition shows up only when linking. A new feature needs both a declaration and a call.
 */
#include "devserver/features/Features.h"

namespace parlobox::devserver {

// Each is defined in the file of its name.
void addBans(Service& service);
void addChat(Service& service);
void addEntry(Service& service);
void addFileServer(Service& service);
void addFloor(Service& service);
void addMembership(Service& service);
void addPhotos(Service& service);
void addRelay(Service& service);
void addRollcall(Service& service);
void addSharedFiles(Service& service);
void addSharing(Service& service);
void addSlides(Service& service);
void addSounds(Service& service);
void addSwitches(Service& service);
void addWall(Service& service);
void addVotes(Service& service);
void addWhiteboard(Service& service);

void addFeatures(Service& service) {
    addBans(service);
    addChat(service);
    addEntry(service);
    // Besides its routes, this sets service.discardUpload.
    addFileServer(service);
    addFloor(service);
    addMembership(service);
    addPhotos(service);
    addRelay(service);
    addRollcall(service);
    addSharedFiles(service);
    addSharing(service);
    addSlides(service);
    addSounds(service);
    addSwitches(service);
    addWall(service);
    addVotes(service);
    addWhiteboard(service);
}

} // namespace parlobox::devserver
