// The end points of the configuration service: one per device command, tying a connection (not
// owned), the embedded operation and binding, the manager and the XML converter together. The HTTP
// and USB end points differ only in name and binding.
#pragma once

#include <netsetup/config-manager/CQOSVHTTPBindingProtocol.h>
#include <netsetup/config-manager/CQOSVOperation.h>
#include <netsetup/config-manager/CQOSVUSBBindingProtocol.h>
#include <netsetup/config-manager/IQOSVEndPointIF.h>

class CQOSVEndPoint : public IQOSVEndPointIF {
public:
    const IQOSVManagerIF* GetManager() const override { return m_manager; }
    const IQOSVXMLConverterIF* GetXMLConverter() override { return m_converter; }
    IQOSVConnectionIF* GetConnection() const override { return m_connection; }
    IQOSVOperationIF* GetOperation() override { return &m_operation; }
    // Deletes the end point with its operation and binding; the connection stays.
    void Destroy() override { delete this; }

    virtual void SetManager(const IQOSVManagerIF* manager) { m_manager = manager; }
    virtual void SetXMLConverter(const IQOSVXMLConverterIF* converter) { m_converter = converter; }
    virtual void SetConnection(IQOSVConnectionIF* connection) { m_connection = connection; }
    virtual ~CQOSVEndPoint() = default;

private:
    const IQOSVManagerIF* m_manager = nullptr;
    const IQOSVXMLConverterIF* m_converter = nullptr;
    IQOSVConnectionIF* m_connection = nullptr;
    CQOSVOperation m_operation;
};

class CQOSVHTTPEndPoint : public CQOSVEndPoint {
public:
    CKLString GetEndPointName() const override { return CKLString("IJCPv1:HTTP:TCP"); }
    IQOSVBindingProtocolIF* GetBindingProtocol() override { return &m_binding; }

private:
    CQOSVHTTPBindingProtocol m_binding;
};

class CQOSVUSBEndPoint : public CQOSVEndPoint {
public:
    CKLString GetEndPointName() const override { return CKLString("IJCPv1:USB"); }
    IQOSVBindingProtocolIF* GetBindingProtocol() override { return &m_binding; }

private:
    CQOSVUSBBindingProtocol m_binding;
};
