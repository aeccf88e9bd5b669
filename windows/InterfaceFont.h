#pragma once

// The interface is drawn in "Comic Sans MS". Linux machines rarely have it, so
// where it is missing the look-alike "Comic Neue" stands in for it under the
// same family name; every widget keeps asking for "Comic Sans MS". Call once
// the application object exists, before any window is built.
void substitute_interface_font();
