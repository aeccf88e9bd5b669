/*
 * Loads the building pictures in the order of PICTURES, after registering the compiled-in images
 * that their paths refer to.
 */
#include "BuildingPictures.h"

#include "ImageResources.h"

#include <QString>

namespace building_pictures {

Images load()
{
    register_image_resources();
    Images images;
    for (std::size_t index = 0; index < PICTURES.size(); ++index)
        images[index] = QPixmap(QString::fromLatin1(PICTURES[index].path));
    return images;
}

} // namespace building_pictures
