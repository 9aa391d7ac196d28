#pragma once

#include <QImage>

// The two pictures of the title page, 415 x 134 pixels: the page's own
// background and the title that the wipe reveals over it.
constexpr int TitlePictureWidth = 415;
constexpr int TitlePictureHeight = 134;

QImage titleBackground();
QImage titlePicture();
