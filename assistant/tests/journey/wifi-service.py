#!/usr/bin/python3
# The computer's Wi-Fi for the journey: once the mocked network service (python3-dbusmock's template) is on
# the bus at $DBUS_SESSION_BUS_ADDRESS, its Wi-Fi device joins "HomeNet", a WPA network whose pass phrase
# the service keeps, with the computer's address on the test network. On the setup network of the printer
# in range the computer has the other address, of that network, as a real one gets from the printer.
# Usage: wifi-service.py ADDRESS PREFIX SETUP-ADDRESS
import sys
import time

import dbus

SERVICE = "org.freedesktop.NetworkManager"
MOCK = "org.freedesktop.DBus.Mock"
PSK = 0x100

address, prefix, setup_address = sys.argv[1], int(sys.argv[2]), sys.argv[3]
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
setup_point = main.AddAccessPoint(device, "setup", "NORVO-SETUP-0301", "02:11:22:33:44:03", 2, 2412, 54000, 40, 0)
home_config = "/org/freedesktop/NetworkManager/IP4Config/1"
setup_config = "/org/freedesktop/NetworkManager/IP4Config/2"
for config, on in ((home_config, address), (setup_config, setup_address)):
    main.AddObject(config, "org.freedesktop.NetworkManager.IP4Config",
        {"AddressData": dbus.Array([{"address": on, "prefix": dbus.UInt32(prefix)}], signature="a{sv}")}, [])
# The template's devices have no address property of their own.
dbus.Interface(bus.get_object(SERVICE, device), MOCK).AddProperty(
    "org.freedesktop.NetworkManager.Device", "Ip4Config", dbus.ObjectPath(home_config))
# Joining the setup network and going back to "HomeNet" change the device's address in the same call, as
# the template's own joins do, so no reader sees the new network with the old address.
manager = dbus.Interface(bus.get_object(SERVICE, "/org/freedesktop/NetworkManager"), MOCK)
move = "objects[args[1]].Set('org.freedesktop.NetworkManager.Device', 'Ip4Config', dbus.ObjectPath('{}'))"
manager.AddMethod(SERVICE, "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
    "ret = self.add_and_activate_connection(self, args[0], args[1], args[2])\n"
    f"{move.format(setup_config)} if args[2] == '{setup_point}' else {move.format(home_config)}")
manager.AddMethod(SERVICE, "ActivateConnection", "ooo", "o",
    "ret = self.activate_connection(self, args[0], args[1], args[2])\n"
    f"if args[0] == '{saved}': " + move.format(home_config))
print("wifi-service ready", flush=True)
