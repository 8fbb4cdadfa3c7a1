/*
 * Builds the messages for shape records that do not read: the two reasons Read can return, and the
 * warning that puts such a reason behind the file name and the shape's line.
 */
#include "engine/core/VisShapeRecord.h"

#include "engine/base/VMessageLog.h"

void VisShapeRecord::WarnSkipped(const VisShapeDesc& shape, const std::string& sFile, const char* szWhat,
                                 const std::string& why)
{
    VMessageLog::Warning("%s, line %d: %s skipped: %s", sFile.c_str(), shape.m_iLine, szWhat, why.c_str());
}

std::string VisShapeRecord::NoSuchProperty(const char* szKind, const std::string& name)
{
    return VStringUtil::Format("%s have no property '%s'", szKind, name.c_str());
}

std::string VisShapeRecord::NotValid(const std::string& value, const char* szName)
{
    return VStringUtil::Format("'%s' is not a valid %s", value.c_str(), szName);
}
