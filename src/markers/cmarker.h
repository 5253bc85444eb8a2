#pragma once

#include <QString>

namespace tellora {

// One marked stretch of the script. Filled once at creation, never changed afterwards.
struct CMarker {
    qint32 lStartFrom = 0; // first marked character, counted from 0 like the text box
    qint32 lLength = 0; // number of marked characters
    QString sText; // the marked text as it was selected
};

} // namespace tellora
