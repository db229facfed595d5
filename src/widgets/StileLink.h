#pragma once

class QLabel;

// The font of a link text: 14-point Tahoma, underlined.
void stileLink(QLabel *link);
