#pragma once

namespace tellora {

class RichTextBox;
struct SessionData;

// The script box's content as the session keeps it: text, the formatting it brought with
// it, and marked colours; and back into the box (the script's font and text colour are
// the box's own, from the appearance settings).
void captureScript(const RichTextBox &doc, SessionData &session);
void restoreScript(const SessionData &session, RichTextBox &doc);

} // namespace tellora
