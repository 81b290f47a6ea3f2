/*
 * Fetches both button pictures by name through Pictures, greyed look included.
 */
#include "ui/ButtonImages.h"

#include "ui/Pictures.h"

namespace ButtonImages {

QIcon Jewel()
{
    return Pictures::WithGreyedLook("jewel");
}

QIcon Cross()
{
    return Pictures::WithGreyedLook("cross");
}

}  // namespace ButtonImages
