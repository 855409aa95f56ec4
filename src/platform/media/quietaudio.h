// The sound library's own complaints. On a machine without a sound card the
// media backend's probing makes ALSA and OpenAL print a score of lines to
// stderr; a
// failed play is reported through the player, so they say nothing the
// program does not already handle.
#pragma once

// Gives ALSA a handler that prints nothing, if ALSA is loaded or loadable,
// and quiets OpenAL unless its log level is set already.
// Call before the media backend starts.
void quietaudiolibrary();
