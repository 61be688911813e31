#include "devserver/features/Features.h"

namespace parlobox::devserver {

// Each is defined in the file of its name.
void addEntry(Service& service);
void addMembership(Service& service);
void addPhotos(Service& service);
void addRelay(Service& service);
void addSharedFiles(Service& service);
void addSounds(Service& service);

void addFeatures(Service& service) {
    addEntry(service);
    addMembership(service);
    addPhotos(service);
    addRelay(service);
    addSharedFiles(service);
    addSounds(service);
}

} // namespace parlobox::devserver
