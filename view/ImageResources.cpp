/*
 * Registers the pictures with Qt's resource system, outside any namespace as Q_INIT_RESOURCE
 * requires.
 */
#include "ImageResources.h"

#include <QtGlobal>

void register_image_resources()
{
    Q_INIT_RESOURCE(images);
}
