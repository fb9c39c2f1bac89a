; Blinks an LED on RB0 of a PIC16C84 from a delay loop; keeps a byte pattern
; in the data EEPROM and a version number in the ID locations.
        processor 16c84
        #include <p16c84.inc>

        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC
        __IDLOCS 0x1234

count   equ     0x0C

        org     0x000
        goto    start

        org     0x004
start   bsf     STATUS, RP0
        clrf    TRISB ^ 0x80
        bcf     STATUS, RP0
loop    movlw   0x01
        xorwf   PORTB, F
        call    delay
        goto    loop

delay   clrf    count
wait    decfsz  count, F
        goto    wait
        retlw   0

        org     0x2100
        de      0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80
        de      0xAA, 0x55
        end
