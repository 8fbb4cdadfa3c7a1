/*
 * Sets up the type record of the abstract render loop class.
 */
#include "engine/core/IVisRenderLoop_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(IVisRenderLoop_cl, VTypedObject)
