#!/usr/bin/python3
# The computer's Wi-Fi for the journey: once the mocked network service (python3-dbusmock's template) is on
# the bus at $DBUS_SESSION_BUS_ADDRESS, its Wi-Fi device joins "HomeNet", a WPA network whose pass phrase
# the service keeps, with the computer's address on the test network.
# Usage: wifi-service.py ADDRESS PREFIX
import sys
import time

import dbus

SERVICE = "org.freedesktop.NetworkManager"
MOCK = "org.freedesktop.DBus.Mock"
PSK = 0x100

address, prefix = sys.argv[1], int(sys.argv[2])
bus = dbus.SessionBus()
# The limit only guards against a service that never starts.
for _ in range(600):
    if bus.name_has_owner(SERVICE):
        break
    time.sleep(0.1)
else:
    sys.exit("the mocked network service did not appear on the bus")

main = dbus.Interface(bus.get_object(SERVICE, "/org/freedesktop"), MOCK)
device = main.AddWiFiDevice("wlan0", "wlan0", 100)
point = main.AddAccessPoint(device, "home", "HomeNet", "02:11:22:33:44:01", 2, 2437, 54000, 80, PSK)
saved = main.AddWiFiConnection(device, "home", "HomeNet", "wpa-psk")
dbus.Interface(bus.get_object(SERVICE, saved), MOCK).AddMethod(
    "org.freedesktop.NetworkManager.Settings.Connection", "GetSecrets", "s", "a{sa{sv}}",
    "ret = {args[0]: {'psk': 'home-secret'}}")
main.AddActiveConnection([device], saved, point, "home", 2)
# In range too: the setup network of a printer that waits for a cableless setup.
main.AddAccessPoint(device, "setup", "NORVO-SETUP-0301", "02:11:22:33:44:03", 2, 2412, 54000, 40, 0)
config = "/org/freedesktop/NetworkManager/IP4Config/1"
main.AddObject(config, "org.freedesktop.NetworkManager.IP4Config",
    {"AddressData": dbus.Array([{"address": address, "prefix": dbus.UInt32(prefix)}], signature="a{sv}")}, [])
# The template's devices have no address property of their own.
dbus.Interface(bus.get_object(SERVICE, device), MOCK).AddProperty(
    "org.freedesktop.NetworkManager.Device", "Ip4Config", dbus.ObjectPath(config))
print("wifi-service ready", flush=True)
