#include "publisher/GAScreen.h"

namespace publisher {

void GAScreen::reflect(platform::Reflect<GAScreen>& r) {
    r.field("screen", &GAScreen::screen).field("sendLoadingLevel", &GAScreen::sendLoadingLevel).op("init", &GAScreen::init);
}

}  // namespace publisher
